// The system clipboard as a framework object: text, raw handles and pictures.
#pragma once

#include "Graphics.h"

inline constexpr const char16_t* SCannotOpenClipboard = u"Cannot open clipboard";

class TClipboard : public TPersistent {
  NV_CLASS(TClipboard, TPersistent)
 public:
  void Destroy() override;

  // Nested; the outermost Close closes the clipboard. Raises EOSError
  // (SCannotOpenClipboard) when another program holds it.
  void Open();
  void Close();
  void Clear();  // opens, empties, closes

  bool HasFormat(Word Format);
  Integer FormatCount();
  Word Formats(Integer Index);

  // CF_UNICODETEXT.
  String AsText();
  void SetAsText(const String& Value);

  // The clipboard's handle for the format (nullptr when absent); the
  // clipboard keeps it.
  THandle GetAsHandle(Word Format);
  // The clipboard takes the handle (it empties itself first unless open).
  void SetAsHandle(Word Format, THandle Value);

  // A picture or graphic is put on the clipboard in its class's formats.
  void Assign(TPersistent* Source) override;

 protected:
  // Reads a picture or graphic from the clipboard (TPicture::Assign(Clipboard)).
  void AssignTo(TPersistent* Dest) override;

 private:
  void AssignGraphic(TGraphic* Source);
  void AssignPicture(TPicture* Source);
  void AssignToPicture(TPicture* Dest);
  void AssignToGraphic(TGraphic* Dest);
  void Adding();  // empties the clipboard once per Open
  HWND WindowHandle();

  Integer FOpenRefCount = 0;
  HWND FWindow = nullptr;
  bool FEmptied = false;
};

// The one clipboard object, made on first use.
TClipboard* Clipboard();
// Replaces it (tests); returns the previous one, which the caller frees.
TClipboard* SetClipboard(TClipboard* NewClipboard);
