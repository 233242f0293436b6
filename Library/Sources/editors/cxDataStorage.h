// Value types: how a value of each data type lives in a raw buffer of the
// caller's, is read back as a variant, compared, streamed and released. Every
// operation is class-side (called through the metaclass); no value-type
// object is ever made.
//
// Buffers. A value buffer is GetDataSize bytes. The String, WideString,
// Variant and BLOB types keep a pointer to storage of their own in it; for
// them FreeBuffer, GetDataValue, SetDataValue, ReadDataValue, WriteDataValue
// and Compare take the buffer's address, while CompareValues and GetValue take
// the pointer it holds (what PrepareValueBuffer turns the address into). The
// other types keep the value itself, and every operation takes its address.
// A display text lives in a one-pointer cell of its own (nil: no text).
#pragma once

#include "dxCore.h"

// A stream that tells whether strings on it are UTF-16 (IsUnicode) or ANSI.
// It reads and writes through the stream it is laid over, which it does not own.
class TdxStream : public TStream {
  NV_CLASS(TdxStream, TStream)
 public:
  void Create(TStream* AStream);
  Integer Read(void* Buffer, Integer Count) override;
  Integer Write(const void* Buffer, Integer Count) override;
  Int64 Seek(Int64 Offset, TSeekOrigin Origin) override;
  Int64 GetSize() override;
  void SetSize(Int64 NewSize) override;
  TStream* Stream() const { return FStream; }

  bool IsUnicode = true;

 private:
  TStream* FStream = nullptr;
};

class TcxValueType : public TObject {
  NV_CLASS(TcxValueType, TObject)
 public:
  struct TMeta : inherited::TMeta {
    using inherited::TMeta::TMeta;
    virtual Integer Compare(void* P1, void* P2) const;
    virtual void FreeBuffer(void* ABuffer) const;
    virtual void FreeTextBuffer(void* ABuffer) const;
    virtual Integer GetDataSize() const;
    virtual Variant GetDataValue(void* ABuffer) const;
    virtual String GetDefaultDisplayText(void* ABuffer) const;
    virtual String GetDisplayText(void* ABuffer) const;
    virtual void ReadDataValue(void* ABuffer, TdxStream* AStream) const;
    virtual void ReadDisplayText(void* ABuffer, TdxStream* AStream) const;
    virtual void SetDataValue(void* ABuffer, const Variant& AValue) const;
    virtual void SetDisplayText(void* ABuffer, const String& AText) const;
    virtual void WriteDataValue(void* ABuffer, TdxStream* AStream) const;
    virtual void WriteDisplayText(void* ABuffer, TdxStream* AStream) const;
    // The class name without "Tcx" and "ValueType": "DateTime".
    String Caption() const;
    virtual Integer CompareValues(void* P1, void* P2) const;
    virtual Variant GetValue(void* ABuffer) const;
    virtual Integer GetVarType() const;
    // Null is valid; otherwise AValue is cast in place to GetVarType, and a
    // variant error makes it invalid.
    virtual bool IsValueValid(Variant& AValue) const;
    virtual bool IsString() const;
    virtual void PrepareValueBuffer(void*& ABuffer) const;
  };
};
using TcxValueTypeClass = TClassRef<TcxValueType>;

// The class-side operations each value type overrides.
#define CX_VALUE_TYPE_DATA_OPS                                             \
  Integer CompareValues(void* P1, void* P2) const override;                \
  Integer GetDataSize() const override;                                    \
  Variant GetDataValue(void* ABuffer) const override;                      \
  Integer GetVarType() const override;                                     \
  void SetDataValue(void* ABuffer, const Variant& AValue) const override;
#define CX_VALUE_TYPE_STREAM_OPS                                              \
  void ReadDataValue(void* ABuffer, TdxStream* AStream) const override;       \
  void WriteDataValue(void* ABuffer, TdxStream* AStream) const override;
// Types that keep a pointer to their own storage in the buffer.
#define CX_VALUE_TYPE_POINTER_OPS                                       \
  Integer Compare(void* P1, void* P2) const override;                   \
  void FreeBuffer(void* ABuffer) const override;                        \
  Variant GetValue(void* ABuffer) const override;                       \
  void PrepareValueBuffer(void*& ABuffer) const override;

#define CX_DECLARE_VALUE_TYPE(Name, Ops)     \
  class Name : public TcxValueType {         \
    NV_CLASS(Name, TcxValueType)             \
   public:                                   \
    struct TMeta : inherited::TMeta {        \
      using inherited::TMeta::TMeta;         \
      CX_VALUE_TYPE_DATA_OPS                 \
      Ops                                    \
    };                                       \
  };

// A string cell (nil: Null), ANSI or UTF-16 on the stream by IsUnicode.
CX_DECLARE_VALUE_TYPE(TcxStringValueType, CX_VALUE_TYPE_STREAM_OPS CX_VALUE_TYPE_POINTER_OPS
                                              bool IsString() const override;)
// A block of a 32-bit length and UTF-16 units (nil: Null).
CX_DECLARE_VALUE_TYPE(TcxWideStringValueType, CX_VALUE_TYPE_STREAM_OPS CX_VALUE_TYPE_POINTER_OPS
                                                  bool IsString() const override;)
CX_DECLARE_VALUE_TYPE(TcxSmallintValueType, CX_VALUE_TYPE_STREAM_OPS)
CX_DECLARE_VALUE_TYPE(TcxIntegerValueType, CX_VALUE_TYPE_STREAM_OPS)
CX_DECLARE_VALUE_TYPE(TcxWordValueType, CX_VALUE_TYPE_STREAM_OPS)
CX_DECLARE_VALUE_TYPE(TcxBooleanValueType, CX_VALUE_TYPE_STREAM_OPS
                                               String GetDefaultDisplayText(void* ABuffer) const override;)
CX_DECLARE_VALUE_TYPE(TcxSingleValueType, CX_VALUE_TYPE_STREAM_OPS)
// A double in memory, a 10-byte extended on the stream.
CX_DECLARE_VALUE_TYPE(TcxFloatValueType, CX_VALUE_TYPE_STREAM_OPS)
CX_DECLARE_VALUE_TYPE(TcxCurrencyValueType, CX_VALUE_TYPE_STREAM_OPS)
CX_DECLARE_VALUE_TYPE(TcxDateTimeValueType, CX_VALUE_TYPE_STREAM_OPS
                                                String GetDefaultDisplayText(void* ABuffer) const override;)
CX_DECLARE_VALUE_TYPE(TcxLargeIntValueType, CX_VALUE_TYPE_STREAM_OPS)
// A TBcd; streamed as a variant.
CX_DECLARE_VALUE_TYPE(TcxFMTBcdValueType, String GetDefaultDisplayText(void* ABuffer) const override;)
// A TSQLTimeStamp, read out and stored as a date-time; streamed as a variant.
CX_DECLARE_VALUE_TYPE(TcxSQLTimeStampValueType, )
// An allocated variant (nil: none); streamed as a variant.
CX_DECLARE_VALUE_TYPE(TcxVariantValueType, CX_VALUE_TYPE_POINTER_OPS)
// An object reference kept whole (as a 64-bit integer); FreeBuffer frees the
// object; nothing is streamed.
CX_DECLARE_VALUE_TYPE(TcxObjectValueType, CX_VALUE_TYPE_STREAM_OPS void FreeBuffer(void* ABuffer) const override;)
// An allocated ANSI string (nil: Null).
CX_DECLARE_VALUE_TYPE(TcxBLOBValueType, CX_VALUE_TYPE_STREAM_OPS CX_VALUE_TYPE_POINTER_OPS
                                            bool IsString() const override;)

// The registry of value types, looked up by caption.
class TcxValueTypeClassList : public TObject {
  NV_CLASS(TcxValueTypeClassList, TObject)
 public:
  void Create();
  void Destroy() override;
  void RegisterItem(TcxValueTypeClass AValueTypeClass);
  void UnregisterItem(TcxValueTypeClass AValueTypeClass);
  // The first class whose caption equals ACaption exactly, or nil.
  TcxValueTypeClass ItemByCaption(const String& ACaption) const;
  Integer Count() const;
  TcxValueTypeClass Items(Integer AIndex) const;

 private:
  TList* FItems = nullptr;
};

// The registry, created on first use.
TcxValueTypeClassList* cxValueTypeClassList();

// The default summary formats (sum, min, max, count, average; then the same
// for footers), by the kind of value summed.
inline constexpr const char16_t* ACurrencyFormats[10] = {
    u"SUM=%s;SUM=-%s", u"MIN=%s;MIN=-%s", u"MAX=%s;MAX=-%s", u"COUNT=0", u"AVG=%s;AVG=-%s",
    u"%s;-%s",         u"MIN=%s;MIN=-%s", u"MAX=%s;MAX=-%s", u"0",       u"AVG=%s;AVG=-%s"};
inline constexpr const char16_t* ADateFormats[10] = {u"SUM=", u"MIN=", u"MAX=", u"COUNT=0", u"AVG=",
                                                     u"",     u"MIN=", u"MAX=", u"0",       u"AVG="};
inline constexpr const char16_t* AFloatFormats[10] = {
    u"SUM=0.00;SUM=-0.00", u"MIN=0.00;MIN=-0.00", u"MAX=0.00;MAX=-0.00", u"COUNT=0", u"AVG=0.00;AVG=-0.00",
    u"0.00;-0.00",         u"MIN=0.00;MIN=-0.00", u"MAX=0.00;MAX=-0.00", u"0",       u"AVG=0.00;AVG=-0.00"};

// Registers the sixteen value types at start-up; unregisters them and frees
// the registry at shutdown.
extern const TdxModule cxDataStorageModule;
