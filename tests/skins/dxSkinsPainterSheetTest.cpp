// The contact sheet of the skin painter: every drawing family, one row per
// registered skin painter (the built-in skins, then the user skin), reached
// through the painters manager as controls reach them.
#include "NvGdiObjects.h"
#include "NvTestFiles.h"
#include "SkinPainterTestSupport.h"
#include "dxSkinsModules.h"

#include <vector>

using namespace skinpainttest;

namespace {

// A painter gets 56 usable pixels per row, since DrawFamilies keeps 4 free above and below. The
// widths passed to Next in DrawFamilies, plus a gap of 6 each, add up to 1307, so a row ends at
// 120 + 1307 = 1427. A new or wider family has to fit in the remaining 33 pixels, or SheetWidth
// must grow.
constexpr Integer RowHeight = 64, SheetWidth = 1460, NameWidth = 120;

class SkinPainterSheetTest : public wstest::WinServicesTest {};

// One row: the skin's families left to right, from X = NameWidth.
void DrawFamilies(TdxSkinLookAndFeelPainter* P, TcxCanvas* C, Integer Y) {
  Integer X = NameWidth;
  // Hands out columns from left to right: it returns a column's left edge and moves X past the
  // column and a gap of 6. The four buttons thus start at 120, 188, 256 and 324, and the split
  // button at 392. Every call shifts what follows, so the order of the calls is the order on the
  // sheet.
  const auto Next = [&](Integer AWidth) {
    const Integer Left = X;
    X += AWidth + 6;
    return Left;
  };
  // The background spans the row without its name column. It is painted first because the families
  // are drawn on top of it; painted later it would cover them.
  const TRect Back{NameWidth, Y, SheetWidth, Y + RowHeight};
  P->DrawGroupBoxBackground(C, Back, Back);
  const Integer T = Y + 4, B = Y + RowHeight - 4;
  // Buttons in their states, a split button.
  for (TcxButtonState S : {cxbsNormal, cxbsHot, cxbsPressed, cxbsDisabled}) {
    const Integer L = Next(62);
    P->DrawButton(C, TRect{L, T, L + 62, T + 23}, u"&Next >", S, true);
  }
  // One column of 70 holds both halves: the left part takes 52 pixels and the drop-down part the
  // other 18. They meet at L + 52, so a gap or a doubled border would show there.
  Integer L = Next(70);
  P->DrawButton(C, TRect{L, T, L + 52, T + 23}, u"Split", cxbsHot, true, clDefault, clDefault, false, false,
                cxbpDropDownLeftPart);
  P->DrawButton(C, TRect{L + 52, T, L + 70, T + 23}, u"", cxbsHot, true, clDefault, clDefault, false, false,
                cxbpDropDownRightPart);
  // Check boxes, radio buttons, a toggle switch (under the buttons).
  Integer CX = NameWidth;
  // The lower line has its own cursor, CX, because these sizes come from the painter and can
  // differ between skins. It starts again at NameWidth and has to stay left of 468, where the
  // edit's column begins.
  const TSize Check = P->CheckButtonSize(), Radio = P->RadioButtonSize();
  for (TcxCheckBoxState S : {cbsUnchecked, cbsChecked, cbsGrayed}) {
    P->DrawCheckButton(C, cxRectBounds(CX, T + 30, Check.cx, Check.cy), cxbsNormal, S);
    CX += Check.cx + 4;
  }
  for (bool Checked : {false, true}) {
    P->DrawRadioButton(C, CX, T + 30, cxbsNormal, Checked, false, clDefault);
    CX += Radio.cx + 4;
  }
  P->DrawToggleSwitchState(C, TRect{CX, T + 30, CX + 44, T + 50}, cxbsNormal, true);
  P->DrawToggleSwitchThumb(C, TRect{CX + 26, T + 30, CX + 44, T + 50}, cxbsNormal);
  CX += 50;
  P->DrawExpandButton(C, cxRectBounds(CX, T + 32, P->ExpandButtonSize(), P->ExpandButtonSize()), true);
  CX += P->ExpandButtonSize() + 4;
  P->DrawGroupBoxExpandButton(C, TRect{CX, T + 30, CX + 20, T + 44}, cxbsNormal, false, raPlus90);
  CX += 24;
  P->DrawNavigatorButton(C, TRect{CX, T + 28, CX + 24, T + 50}, cxbsHot, clDefault);
  P->DrawNavigatorButtonGlyph(C, nullptr, 1, cxRectCenter(TRect{CX, T + 28, CX + 24, T + 50},
                                                          P->NavigatorButtonGlyphSize()), true, false);
  CX += 28;
  P->DrawSmallCloseButton(C, TRect{CX, T + 32, CX + 14, T + 46}, cxbsHot);
  CX += 18;
  P->DrawZoomInButton(C, cxRectBounds(CX, T + 30, P->GetZoomInButtonSize().cx, P->GetZoomInButtonSize().cy),
                      cxbsNormal);
  // An edit with an ellipsis button and a drop-down button.
  L = Next(120);
  const TRect Edit{L, T, L + 120, T + 21};
  // The fill stops one pixel inside the edit and leaves the outermost line to the border drawn
  // next.
  C->FillRect(cxRectInflate(Edit, -1, -1), P->DefaultEditorBackgroundColorEx(esckNormal));
  P->DrawContainerBorder(C, Edit, cbsSingle, 1, P->GetContainerBorderColor(false));
  for (TcxEditBtnKind K : {cxbkEllipsisBtn, cxbkComboBtn}) {
    // The two buttons sit side by side inside the border. With the edit at 468 to 588, the
    // drop-down button spans 570 to 587, and the ellipsis button is moved left by 17 and spans 553
    // to 570.
    const Integer Right = Edit.Right - 1 - (K == cxbkEllipsisBtn ? 17 : 0);
    const TRect Btn{Right - 17, Edit.Top + 1, Right, Edit.Bottom - 1};
    P->DrawEditorButton(C, Btn, K, cxbsNormal);
    P->DrawEditorButtonGlyph(C, Btn, K, cxbsNormal);
  }
  // Breadcrumb nodes and a progress bar under the edit.
  P->DrawBreadcrumbEditNode(C, TRect{L, T + 26, L + 50, T + 44}, dxbcbsHot, false);
  P->DrawBreadcrumbEditNode(C, TRect{L + 50, T + 26, L + 70, T + 44}, dxbcbsNormal, true);
  P->DrawBreadcrumbEditNodeDelimiter(C, TRect{L + 70, T + 26, L + 84, T + 44}, dxbcbsNormal);
  P->DrawProgressBarBorder(C, TRect{L, B - 10, L + 120, B}, false);
  // The chunk must lie inside the bar's border, whose thickness the painter decides. It fills two
  // thirds of the rest: with borders of 1 pixel the inner width is 118, and 118 * 2 / 3 gives 78.
  // Multiplying first matters, because 2 / 3 alone is zero in integers.
  const TRect Inner = cxRectContent(TRect{L, B - 10, L + 120, B}, P->ProgressBarBorderSize(false));
  P->DrawProgressBarChunk(C, TRect{Inner.Left, Inner.Top, Inner.Left + cxRectWidth(Inner) * 2 / 3, Inner.Bottom},
                          false);
  // Scroll bars.
  L = Next(17);
  // The background goes first and the parts over it. The upper arrow ends at T + 17, the thumb
  // runs from T + 20 to T + 36 and the lower arrow starts at B - 17, which is T + 39, so the
  // background stays visible between them.
  P->DrawScrollBarBackground(C, TRect{L, T, L + 17, B}, false);
  P->DrawScrollBarPart(C, false, TRect{L, T, L + 17, T + 17}, sbpLineUp, cxbsNormal);
  P->DrawScrollBarPart(C, false, TRect{L, T + 20, L + 17, T + 36}, sbpThumbnail, cxbsHot);
  P->DrawScrollBarPart(C, false, TRect{L, B - 17, L + 17, B}, sbpLineDown, cxbsNormal);
  L = Next(90);
  P->DrawScrollBarBackground(C, TRect{L, T, L + 90, T + 17}, true);
  P->DrawScrollBarPart(C, true, TRect{L, T, L + 17, T + 17}, sbpLineUp, cxbsNormal);
  P->DrawScrollBarPart(C, true, TRect{L + 30, T, L + 55, T + 17}, sbpThumbnail, cxbsNormal);
  P->DrawScrollBarPart(C, true, TRect{L + 73, T, L + 90, T + 17}, sbpLineDown, cxbsPressed);
  // A track bar and a size grip under it.
  const TSize Thumb = P->TrackBarThumbSize(true);
  // Centres the track on the thumb's height. For a thumb 21 high and a track 5 high the offset is
  // (21 - 5) / 2 = 8, which puts the track at T + 32. The second rectangle given to the track ends
  // at L + 40, where the thumb begins.
  const Integer TrackY = T + 24 + (Thumb.cy - P->TrackBarTrackSize()) / 2;
  P->DrawTrackBarTrack(C, TRect{L, TrackY, L + 90, TrackY + P->TrackBarTrackSize()},
                       TRect{L, TrackY, L + 40, TrackY + P->TrackBarTrackSize()}, true, true, true);
  P->DrawTrackBarThumb(C, cxRectBounds(L + 40, T + 24, Thumb.cx, Thumb.cy), cxbsNormal, true, tbtaDown);
  // The grip's size comes from the painter, so its place is counted back from the column's lower
  // right corner, L + 90 and B.
  P->DoDrawSizeGrip(C, cxRectBounds(L + 90 - P->SizeGripSize().cx, B - P->SizeGripSize().cy, P->SizeGripSize().cx,
                                    P->SizeGripSize().cy));
  // Headers with a sorting mark, the indicator, a footer.
  L = Next(160);
  // Two headers of 72 pixels meet at L + 88, and each is told on which side its neighbour lies.
  // The first is given all borders, while the second takes its set from HeaderBorders.
  const TRect H1{L + 16, T, L + 88, T + 22}, H2{L + 88, T, L + 160, T + 22};
  P->DrawIndicatorItem(C, TRect{L, T, L + 16, T + 22}, ikArrow, clDefault);
  P->DrawHeader(C, H1, cxRectInflate(H1, -4, 0), {nRight}, cxBordersAll, cxbsNormal, taLeftJustify, vaCenter, false,
                true, u"Name", nullptr, P->DefaultHeaderTextColor(), clDefault);
  P->DrawHeader(C, H2, cxRectInflate(H2, -4, 0), {nLeft}, P->HeaderBorders({nLeft}), cxbsHot, taLeftJustify,
                vaCenter, false, true, u"Size", nullptr, P->DefaultHeaderTextColor(), clDefault);
  // The mark lies on the second header and so has to be drawn after it. SortingMarkSize answers
  // with X and Y, unlike the cx and cy of FilterSmartTagSize.
  P->DrawSortingMark(C, cxRectBounds(H2.Right - 14, T + 6, P->SortingMarkSize().X, P->SortingMarkSize().Y), true);
  TcxViewParams Params;
  P->DrawFooterContent(C, TRect{L, T + 26, L + 160, T + 48}, Params);
  P->DrawFooterCell(C, TRect{L + 90, T + 29, L + 156, T + 45}, taRightJustify, vaCenter, false, u"12",
                    nullptr, P->DefaultFooterTextColor(), clDefault);
  P->DrawFilterSmartTag(C, cxRectBounds(L + 2, T + 30, P->FilterSmartTagSize().cx, P->FilterSmartTagSize().cy),
                        fstsHot, true);
  // A group box with a label line and a splitter.
  L = Next(110);
  P->DrawGroupBoxContent(C, TRect{L, T, L + 110, B}, cxgpTop);
  P->DrawGroupBoxCaption(C, TRect{L, T, L + 110, T + 18}, TRect{L + 6, T + 2, L + 60, T + 16}, cxgpTop);
  P->DrawLabelLine(C, TRect{L + 8, T + 34, L + 100, T + 34 + P->LabelLineHeight()}, clDefault, clDefault, false);
  P->DrawSplitter(C, TRect{L + 8, B - 8, L + 100, B - 8 + P->GetSplitterSize(true).cy}, true, false, true);
  // A drop-down list with its gutter, selection and separator.
  L = Next(90);
  // Background and gutter have to come before the selection and the separator, which both run
  // across the gutter: it spans L + 2 to L + 20, they span L + 2 to L + 88. That is why both also
  // receive its rectangle.
  const TRect List{L, T, L + 90, B};
  P->DrawDropDownListBoxBackground(C, List, true);
  const TRect Gutter{L + 2, T + 2, L + 20, B - 2};
  P->DrawDropDownListBoxGutterBackground(C, Gutter);
  P->DrawDropDownListBoxSelection(C, TRect{L + 2, T + 6, L + 88, T + 24}, Gutter);
  P->DrawDropDownListBoxSeparator(C, TRect{L + 2, T + 28, L + 88, T + 28 + P->DropDownListBoxSeparatorSize()},
                                  Gutter);
  // Scheduler group and milestone, a gallery item, a layout item.
  L = Next(70);
  P->DrawSchedulerGroup(C, TRect{L, T, L + 70, T + 20}, clDefault);
  P->DrawSchedulerMilestone(C, TRect{L, T + 24, L + 16, T + 40});
  TdxGalleryItemViewState Gallery;
  Gallery.Enabled = Gallery.Hover = true;
  P->DrawGalleryItemSelection(C, TRect{L + 20, T + 24, L + 44, T + 48}, Gallery);
  P->LayoutViewDrawItem(C, TRect{L + 48, T + 24, L + 70, T + 48}, cxbsHot);
  // An alert window with its buttons, a hint, a print preview page.
  L = Next(90);
  P->DrawAlertWindowBackground(C, TRect{L, T, L + 90, B});
  P->DrawAlertWindowButton(C, TRect{L + 70, T + 4, L + 86, T + 20}, cxbsHot, awbkClose);
  P->DrawAlertWindowButton(C, TRect{L + 52, T + 4, L + 68, T + 20}, cxbsNormal, awbkPin, true);
  L = Next(60);
  P->DrawHintBackground(C, TRect{L + 4, T + 4, L + 56, T + 22});
  P->DrawPrintPreviewBackground(C, TRect{L, T + 28, L + 60, B});
  P->DrawPrintPreviewPageBackground(C, TRect{L + 14, T + 30, L + 46, B - 2}, TRect{L + 18, T + 34, L + 42, B - 6},
                                    true, true);
  // The clock and the map's pushpin.
  L = Next(56);
  // The time is fixed, because with the current time the hands could move between the two drawings
  // that the test compares.
  P->DrawClock(C, TRect{L, T, L + 56, T + 56}, EncodeTime(10, 10, 30, 0), clNone);
  L = Next(30);
  P->DrawMapPushpin(C, cxRectBounds(L, T, P->MapControlGetMapPushpinSize().cx, P->MapControlGetMapPushpinSize().cy),
                    mcesNormal);
}

void DrawSheet(const std::vector<TdxSkinLookAndFeelPainter*>& APainters, TcxCanvas* C) {
  Integer Y = 0;
  for (TdxSkinLookAndFeelPainter* P : APainters) {
    // The name is written with a clear brush, which paints nothing behind the letters, so the cell
    // is whitened first. Otherwise a second drawing would put its text over the old text.
    C->FillRect(TRect{0, Y, NameWidth, Y + RowHeight}, clWhite);
    C->Font()->SetColor(clBlack);
    // All rows share one canvas, so font colour and brush style are set anew for each name. The
    // brush is clear only while the name is written and is solid again before the painter gets the
    // canvas.
    C->Brush()->SetStyle(bsClear);
    C->TextOut(4, Y + 4, P->LookAndFeelName());
    C->Brush()->SetStyle(bsSolid);
    DrawFamilies(P, C, Y);
    Y += RowHeight;
  }
}

// The built-in skins in the manager's order, then the user skin.
std::vector<TdxSkinLookAndFeelPainter*> SheetSkinPainters() {
  std::vector<TdxSkinLookAndFeelPainter*> Result;
  // The manager is sorted by name, which would put UserSkin ahead of Valentine. It is held back
  // here and added last, where the test expects it. Painters of other classes give null from the
  // cast and are passed over.
  TdxSkinLookAndFeelPainter* User = nullptr;
  for (Integer I = 0; I < cxLookAndFeelPaintersManager->Count(); ++I)
    if (auto* P = dynamic_cast<TdxSkinLookAndFeelPainter*>(cxLookAndFeelPaintersManager->Items(I))) {
      if (P->Is<TdxSkinsUserSkinPainter>())
        User = P;
      else
        Result.push_back(P);
    }
  if (User) Result.push_back(User);
  return Result;
}

TEST_F(SkinPainterSheetTest, EveryFamilyForEverySkin) {
  const std::vector<TdxSkinLookAndFeelPainter*> Painters = SheetSkinPainters();
  // The 45 built-in skins and the user skin. The check stops the test, since back() on the next
  // line needs a list that is not empty.
  ASSERT_EQ(Painters.size(), 46u);
  ASSERT_TRUE(Painters.back()->Is<TdxSkinsUserSkinPainter>());
  const Integer Height = RowHeight * Integer(Painters.size());
  TOwned<TcxBitmap32> Sheet = Surface(SheetWidth, Height, clWhite);
  DrawSheet(Painters, Sheet->cxCanvas());
  // Keeps the first drawing for the comparison, because the second one goes onto the same Sheet.
  TOwned<TBitmap> Copy(cxCreateBitmap(SheetWidth, Height, pf32bit));
  Copy->Canvas()->Draw(0, 0, Sheet.get());

  // Drawing it again makes nothing that stays behind.
  const int Before = nv::test::GdiObjectCount();
  DrawSheet(Painters, Sheet->cxCanvas());
  EXPECT_EQ(nv::test::GdiObjectCount(), Before);
  EXPECT_EQ(Differences(Sheet.get(), Copy.get()), 0) << "a second drawing differs";

  // Each skin shows: its row differs from the same row drawn without a skin.
  TOwned<TdxSkinLookAndFeelPainter> Plain = OwnPainter(String());
  // One row drawn at Y = 0 is the reference for all skins, so Top is added on the sheet's side
  // only. X starts at NameWidth below, because the names alone would make rows differ. Of the 1340
  // * 64 = 85760 pixels compared, more than 1000 must differ.
  TOwned<TcxBitmap32> Row = Surface(SheetWidth, RowHeight, clWhite);
  DrawFamilies(Plain.get(), Row->cxCanvas(), 0);
  for (size_t I = 0; I < Painters.size(); ++I) {
    Integer Diff = 0;
    const Integer Top = Integer(I) * RowHeight;
    for (Integer Y = 0; Y < RowHeight; ++Y)
      for (Integer X = NameWidth; X < SheetWidth; ++X) Diff += PixelAt(Sheet.get(), X, Top + Y) != PixelAt(Row.get(), X, Y);
    EXPECT_GT(Diff, 1000) << UTF8Encode(Painters[I]->LookAndFeelName());
  }
  // GDI text leaves its pixels transparent: the picture is opaque.
  Sheet->MakeOpaque();
  TOwned<TdxPNGImage> Png(TdxGPImage::CreateFromBitmap<TdxPNGImage>(Sheet.get()));
  const std::filesystem::path Path = nv::test::ArtefactDir("skins") / "painter-sheet.png";
  Png->SaveToFile(WideToString(Path.wstring()));
  EXPECT_TRUE(std::filesystem::exists(Path));
}

}  // namespace
