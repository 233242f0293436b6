// The system cabinet library, bound on first use (Windows only): the FDI and
// FCI entry points by name, of which recognition calls three.
#pragma once

#include "SysUtils.h"

// CPU types for FDICreate.
inline constexpr Integer cpuUnknown = -1;
inline constexpr Integer cpuDefault = cpuUnknown;
inline constexpr Integer cpu80286 = 0;
inline constexpr Integer cpu80386 = 1;

// FDI error codes.
enum {
  FDIError_None, FDIError_Cabinet_Not_Found, FDIError_Not_A_Cabinet, FDIError_Unknown_CFect_Version,
  FDIError_Corrupt_Cabinet, FDIError_Alloc_Fail, FDIError_Bad_Compr_Type, FDIError_MDI_Fail,
  FDIError_Target_File, FDIError_Reserve_Mismatch, FDIError_Wrong_Cabinet, FDIError_User_Abort
};
// FCI error codes.
enum {
  FCIError_NONE, FCIError_Open_SRC, FCIError_Read_SRC, FCIError_Alloc_Fail, FCIError_Temp_File,
  FCIError_Bad_Compr_Type, FCIError_Cab_File, FCIError_User_Abort, FCIERRor_MCI_Fail
};
// FDI notifications.
enum { FDINT_Cabinet_Info, FDINT_Partial_File, FDINT_Copy_File, FDINT_Close_File_Info, FDINT_Next_Cabinet,
       FDINT_Enumerate };

// The library's error record and cabinet description.
struct TERF {
  Integer erfOper;
  Integer erfType;
  Integer fError;
};
struct TFDICabinetInfo {
  LongInt cbCabinet;
  Word cFolders;
  Word cFiles;
  Word setID;
  Word iCabinet;
  Integer fReserve;
  Integer hasprev;
  Integer hasnext;
};

// The stream callbacks (64-bit Windows has one calling convention).
using TFNAlloc = void*(*)(Cardinal cb);
using TFNFree = void(*)(void* pv);
using TFNOpen = NativeInt(*)(char* pszFile, Integer oflag, Integer pmode);
using TFNRead = Cardinal(*)(NativeInt hf, void* pv, Cardinal cb);
using TFNWrite = Cardinal(*)(NativeInt hf, void* pv, Cardinal cb);
using TFNClose = Integer(*)(NativeInt hf);
using TFNSeek = LongInt(*)(NativeInt hf, LongInt dist, Integer seektype);
using HFDI = void*;

// Loads "cabinet.dll" once (EAbNoCabinetDll when it cannot) and looks up the
// nine entry points; the library stays loaded.
void LoadCabinetDLL();
bool CabDLLLoaded();

// Each loads the library first; a missing export gives nil, False or False.
HFDI FDICreate(TFNAlloc pfnalloc, TFNFree pfnfree, TFNOpen pfnopen, TFNRead pfnread, TFNWrite pfnwrite,
               TFNClose pfnclose, TFNSeek pfnseek, Integer cpuType, TERF* perf);
bool FDIIsCabinet(HFDI hfdi, NativeInt hf, TFDICabinetInfo* pfdici);
bool FDIDestroy(HFDI hfdi);
