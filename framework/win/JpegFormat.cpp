// JPEG coding over libjpeg. The library's fatal-error exit would end the
// process; here it jumps back to the call, which raises EInvalidGraphic with
// the library's message. A progress hook bounds the work on hostile data.
#include "BmpFormat.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

extern "C" {
#include <jpeglib.h>
}

namespace nv::gfx {
namespace {

// Pub has to stay the first member: the library hands back only a pointer to it, and the hooks
// cast that pointer to reach the other fields.
struct TJpegError {
  jpeg_error_mgr Pub;
  std::jmp_buf Jump;
  char Text[JMSG_LENGTH_MAX] = "";
  int Code = 0;
  bool TooLarge = false;
  int Warnings = 0;
};

// Scans and warnings beyond these mean hostile or hopeless data.
constexpr int MaxScans = 256;
constexpr int MaxWarnings = 1000;

// Formats the text first, while the library object still holds the message and its parameters,
// then jumps to the setjmp in RunDecode or RunEncode, which sees the value 1. The jump runs no
// destructors, so objects that need them are kept out of those two frames.
[[noreturn]] void ErrorExit(j_common_ptr C) {
  auto* E = reinterpret_cast<TJpegError*>(C->err);
  C->err->format_message(C, E->Text);
  E->Code = C->err->msg_code;
  std::longjmp(E->Jump, 1);
}

// A negative level marks a warning about corrupt data; the 1001st one ends the call. Trace
// messages, at level 0 and up, are dropped.
void EmitMessage(j_common_ptr C, int Level) {
  auto* E = reinterpret_cast<TJpegError*>(C->err);
  if (Level < 0 && ++E->Warnings > MaxWarnings) ErrorExit(C);
}

// Replaces the library's default, which prints to stderr.
void OutputMessage(j_common_ptr) {}

// Stops a file made of a great many tiny scans, each of which costs a pass over the whole image.
// The is_decompressor test has to come before the cast.
void Progress(j_common_ptr C) {
  if (C->is_decompressor &&
      reinterpret_cast<j_decompress_ptr>(C)->input_scan_number > MaxScans)
    ErrorExit(C);
}

// jpeg_std_error fills in the whole table, so the own hooks are set after it.
void InitError(TJpegError& E, jpeg_progress_mgr& P) {
  jpeg_std_error(&E.Pub);
  E.Pub.error_exit = ErrorExit;
  E.Pub.emit_message = EmitMessage;
  E.Pub.output_message = OutputMessage;
  P.progress_monitor = Progress;
}

// TooLarge is set without any library error, so Code and Text hold nothing useful then and a
// separate message is used.
[[noreturn]] void Raise(const TJpegError& E) {
  if (E.TooLarge) throw EInvalidGraphic(SImageTooLarge);
  throw EInvalidGraphic(SJPEGError, {E.Code, E.Text});
}

// 536,870,912 bytes, which still fits the 32-bit long of Windows.
constexpr long MaxJpegMemory = 512L * 1024 * 1024;

// The decoder's state lives outside the jump's frame so that nothing the
// jump skips needs destroying.
struct TDecode {
  jpeg_decompress_struct Info;
  TJpegError Error;
  jpeg_progress_mgr ProgressMgr;
  TDib* Out = nullptr;
  // When set, RunDecode stops after the header and leaves Out alone.
  TJpegInfo* Header = nullptr;
  bool Grayscale = false;
  Integer Scale = 1;
};

bool RunDecode(TDecode& D, const Byte* Data, size_t Size) {
  InitError(D.Error, D.ProgressMgr);
  // Set before the create call, which can already fail and keeps this pointer while clearing the
  // rest of Info.
  D.Info.err = &D.Error.Pub;
  if (setjmp(D.Error.Jump)) {
    jpeg_destroy_decompress(&D.Info);
    return false;
  }
  jpeg_create_decompress(&D.Info);
  // Attached after the create call, which would have cleared it.
  D.Info.progress = &D.ProgressMgr;
  D.Info.mem->max_memory_to_use = MaxJpegMemory;
  // The source reads the caller's memory in place, so Data must outlive the decoding.
  jpeg_mem_src(&D.Info, Data, static_cast<unsigned long>(Size));
  jpeg_read_header(&D.Info, TRUE);
  if (D.Header) {
    D.Header->Width = Integer(D.Info.image_width);
    D.Header->Height = Integer(D.Info.image_height);
    D.Header->Grayscale = D.Info.jpeg_color_space == JCS_GRAYSCALE;
    D.Header->Progressive = jpeg_has_multiple_scans(&D.Info);
    jpeg_destroy_decompress(&D.Info);
    return true;
  }
  // Checked on the full size before any pixel memory is taken. The product needs 64 bits: 65,500 x
  // 65,500 is 4,290,250,000, beyond a 32-bit Integer.
  if (D.Info.image_width > Cardinal(MaxImageSide) || D.Info.image_height > Cardinal(MaxImageSide) ||
      Int64(D.Info.image_width) * D.Info.image_height > MaxImagePixels) {
    D.Error.TooLarge = true;
    jpeg_destroy_decompress(&D.Info);
    return false;
  }
  const bool Gray = D.Grayscale || D.Info.jpeg_color_space == JCS_GRAYSCALE;
  D.Info.out_color_space = Gray ? JCS_GRAYSCALE : JCS_RGB;
  D.Info.scale_num = 1;
  // A scale other than 2, 4 or 8 means full size. The library rounds up, so a width of 101 at
  // scale 2 gives 51.
  D.Info.scale_denom = Cardinal(D.Scale == 2 || D.Scale == 4 || D.Scale == 8 ? D.Scale : 1);
  jpeg_start_decompress(&D.Info);
  const Integer W = Integer(D.Info.output_width), H = Integer(D.Info.output_height);
  if (W <= 0 || H <= 0 || D.Info.output_components != (Gray ? 1 : 3)) ErrorExit(reinterpret_cast<j_common_ptr>(&D.Info));
  *D.Out = TDib::Blank(W, H, Gray ? 8 : 24);
  // jpeg_read_scanlines advances output_scanline, so the target row is worked out before the read.
  // With H = 100 the first line goes to Row(99) and the last to Row(0).
  while (D.Info.output_scanline < D.Info.output_height) {
    // Rows arrive top-down; the image is stored bottom-up.
    Byte* Row = D.Out->Row(H - 1 - Integer(D.Info.output_scanline));
    JSAMPROW Rows[1] = {Row};
    jpeg_read_scanlines(&D.Info, Rows, 1);
    if (!Gray)
      for (Integer X = 0; X < W; ++X) std::swap(Row[3 * X], Row[3 * X + 2]);  // RGB -> BGR
  }
  jpeg_finish_decompress(&D.Info);
  jpeg_destroy_decompress(&D.Info);
  return true;
}

struct TEncode {
  jpeg_compress_struct Info;
  TJpegError Error;
  jpeg_progress_mgr ProgressMgr;
  unsigned char* Buffer = nullptr;
  unsigned long BufferSize = 0;
  // Kept here and not as a local of RunEncode, because the error jump would skip the vector's
  // destructor.
  std::vector<Byte> Row;
};

bool RunEncode(TEncode& E, const TDib& Dib, Integer Quality, bool Grayscale, bool Progressive) {
  InitError(E.Error, E.ProgressMgr);
  E.Info.err = &E.Error.Pub;
  if (setjmp(E.Error.Jump)) {
    jpeg_destroy_compress(&E.Info);
    return false;
  }
  jpeg_create_compress(&E.Info);
  // A null Buffer with size 0 makes the library allocate and grow the memory itself; EncodeJpeg
  // releases it with free.
  jpeg_mem_dest(&E.Info, &E.Buffer, &E.BufferSize);
  const bool Gray = Grayscale;
  E.Info.image_width = JDIMENSION(Dib.Width);
  E.Info.image_height = JDIMENSION(Dib.Height);
  E.Info.input_components = Gray ? 1 : 3;
  E.Info.in_color_space = Gray ? JCS_GRAYSCALE : JCS_RGB;
  // Reads in_color_space, so that is set before; quality and progression adjust these defaults and
  // must follow.
  jpeg_set_defaults(&E.Info);
  jpeg_set_quality(&E.Info, std::clamp(Quality, 1, 100), TRUE);
  if (Progressive) jpeg_simple_progression(&E.Info);
  jpeg_start_compress(&E.Info, TRUE);
  E.Row.resize(size_t(Dib.Width) * 3);
  while (E.Info.next_scanline < E.Info.image_height) {
    const Byte* S = Dib.Row(Dib.Height - 1 - Integer(E.Info.next_scanline));
    for (Integer X = 0; X < Dib.Width; ++X) {
      Byte B, G, R;
      if (Dib.BitCount == 8) {
        Cardinal C = Dib.Palette[S[X]];
        B = Byte(C), G = Byte(C >> 8), R = Byte(C >> 16);
      } else {
        // The step is 3 or 4 bytes; the fourth byte of a 32-bit pixel is not read.
        const Byte* P = S + X * (Dib.BitCount / 8);
        B = P[0], G = P[1], R = P[2];
      }
      if (Gray) {
        // The weights add up to 256 and 128 rounds: white gives 65408 >> 8 = 255, pure red 19763
        // >> 8 = 77.
        E.Row[X] = Byte((R * 77 + G * 150 + B * 29 + 128) >> 8);
      } else {
        E.Row[3 * X] = R;
        E.Row[3 * X + 1] = G;
        E.Row[3 * X + 2] = B;
      }
    }
    JSAMPROW Rows[1] = {E.Row.data()};
    jpeg_write_scanlines(&E.Info, Rows, 1);
  }
  // Flushes the last bytes and sets the final Buffer and BufferSize, which are not valid before.
  jpeg_finish_compress(&E.Info);
  jpeg_destroy_compress(&E.Info);
  return true;
}

}  // namespace

TJpegInfo ReadJpegInfo(const Byte* Data, size_t Size) {
  auto D = std::make_unique<TDecode>();
  TJpegInfo Info;
  D->Header = &Info;
  if (!RunDecode(*D, Data, Size)) Raise(D->Error);
  return Info;
}

TDib DecodeJpeg(const Byte* Data, size_t Size, bool Grayscale, Integer Scale) {
  auto D = std::make_unique<TDecode>();
  TDib Out;
  D->Out = &Out;
  D->Grayscale = Grayscale;
  D->Scale = Scale;
  if (!RunDecode(*D, Data, Size)) Raise(D->Error);
  return Out;
}

TBytes EncodeJpeg(const TDib& Dib, Integer Quality, bool Grayscale, bool Progressive) {
  // An 8-bit pixel can hold any index up to 255, and RunEncode looks it up unchecked, hence the
  // full palette of 256.
  if (Dib.Width <= 0 || Dib.Height <= 0 ||
      (Dib.BitCount != 8 && Dib.BitCount != 24 && Dib.BitCount != 32) ||
      (Dib.BitCount == 8 && Dib.Palette.size() < 256))
    throw EInvalidGraphic(SJPEGError, {0, "unsupported pixel format"});
  auto E = std::make_unique<TEncode>();
  bool Ok = RunEncode(*E, Dib, Quality, Grayscale, Progressive);
  TBytes Out;
  if (Ok) Out.assign(E->Buffer, E->Buffer + E->BufferSize);
  std::free(E->Buffer);
  if (!Ok) Raise(E->Error);
  return Out;
}

}  // namespace nv::gfx
