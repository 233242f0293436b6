/*
 * Checks the resource strings that five modules register with the shared repository, and the
 * tables of colour names. One table of expected products drives two of the tests: the first reads
 * counts, identifiers, names and texts, the other stops and restarts the module behind each
 * product. The repository is global to all the tests here, so the test that replaces a text and
 * the one that unregisters products both restore the original state before they end.
 */
#include "cxDataConsts.h"
#include "cxEditConsts.h"
#include "cxExtEditConsts.h"
#include "cxFilterConsts.h"
#include "cxFilterControlStrs.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// First and Last are the ends of the product in identifier order, not in the repository's index
// order, so their indexes are looked up by name. They point to the records themselves, which lets
// a test compare identity as well as text.
struct TProductCase {
  const char16_t* Product;
  // Counts entries with empty texts too, and fixes the last identifier: with 12 entries it is the
  // first one plus 11.
  Integer Count;
  const TdxModule* Module;
  const TResStringRec* First;
  const char16_t* FirstName;
  const char16_t* FirstText;
  const TResStringRec* Last;
  const char16_t* LastName;
  const char16_t* LastText;
};

// A string added to or removed from a module changes its Count here, and its First or Last when it
// stands at an end.
const TProductCase Products[] = {
    {u"Editors Library", 144, &cxEditConstsModule, &cxSEditButtonCancel, u"cxSEditButtonCancel", u"Cancel",
     &sdxCameraIsBusy, u"sdxCameraIsBusy",
     u"Camera is inaccessible.\r\nTry closing other programs that might be using your camera"},
    {u"DataController", 12, &cxDataConstsModule, &cxSDataReadError, u"cxSDataReadError", u"Stream read error",
     &cxSDBKeyFieldNotFound, u"cxSDBKeyFieldNotFound", u"Key Field not found"},
    {u"DataFilter", 50, &cxFilterConstsModule, &cxSFilterOperatorEqual, u"cxSFilterOperatorEqual", u"equals",
     &cxSFilterBoxNonBlanksCaption, u"cxSFilterBoxNonBlanksCaption", u"(NonBlanks)"},
    {u"FilterControl", 35, &cxFilterControlStrsModule, &cxSFilterBoolOperatorAnd, u"cxSFilterBoolOperatorAnd", u"AND",
     &cxSFilterControlDialogFileFilter, u"cxSFilterControlDialogFileFilter", u"Filters (*.flt)|*.flt"},
    {u"EditorsEx Library", 42, &cxExtEditConstsModule, &scxSEditRepositoryColorComboBoxItem,
     u"scxSEditRepositoryColorComboBoxItem", u"ColorComboBox |Represents a editor with color functionality",
     &cxSEditRichEditSelectAllCaption, u"cxSEditRichEditSelectAllCaption", u"Select &All"},
};

// Turns the negative index of an unknown name into a null pointer. Look the product up again after
// a module stops or starts instead of keeping the pointer.
TdxProductResourceStrings* FindProduct(const String& AName) {
  const Integer I = dxResourceStringsRepository()->GetProductIndexByName(AName);
  return I < 0 ? nullptr : dxResourceStringsRepository()->Products(I);
}

// The records were made in registration order with consecutive ids, so the
// ids of a product's entries run from the first's to the last's without gaps.
TEST(cxEditorTexts, FiveProductsWithTheirEntriesInOrder) {
  for (const TProductCase& C : Products) {
    TdxProductResourceStrings* P = FindProduct(C.Product);
    ASSERT_NE(P, nullptr) << UTF8Encode(C.Product);
    // Must stop the test on a mismatch, because the loop below indexes Ids up to C.Count.
    ASSERT_EQ(P->ResStringsCount(), C.Count);
    std::vector<Integer> Ids;
    for (Integer I = 0; I < P->ResStringsCount(); ++I) Ids.push_back(P->Addresses(I)->Identifier);
    // Sorting first leaves the test independent of the order in which the product lists its
    // entries.
    std::sort(Ids.begin(), Ids.end());
    // Equality with a consecutive run rules out gaps and duplicates at once.
    for (Integer I = 0; I < C.Count; ++I) EXPECT_EQ(Ids[size_t(I)], C.First->Identifier + I) << UTF8Encode(C.Product);
    EXPECT_EQ(C.Last->Identifier, C.First->Identifier + C.Count - 1);

    const Integer First = P->GetIndexByName(C.FirstName), Last = P->GetIndexByName(C.LastName);
    // A negative index must not reach Addresses or Values below.
    ASSERT_GE(First, 0);
    ASSERT_GE(Last, 0);
    // Compares pointers: the product has to hold this very record, not another one with the same
    // text.
    EXPECT_EQ(P->Addresses(First), C.First);
    EXPECT_EQ(P->Values(First), C.FirstText);
    EXPECT_EQ(P->Addresses(Last), C.Last);
    EXPECT_EQ(P->Values(Last), C.LastText);
  }
  // Each product has a range of ids of its own.
  for (const TProductCase& A : Products)
    for (const TProductCase& B : Products)
      if (&A != &B) {
        // Two ranges are disjoint exactly when one ends before the other begins.
        EXPECT_TRUE(A.Last->Identifier < B.First->Identifier || B.Last->Identifier < A.First->Identifier);
      }
}

// The cases are texts that are easily altered on the way: empty ones, leading or trailing spaces,
// quotes, a backslash, a %s left unformatted, and a '|' that must come back unsplit.
TEST(cxEditorTexts, TextsKeepTheirExactCharacters) {
  struct TCase {
    const TResStringRec* Rec;
    const char16_t* Text;
  } Cases[] = {
      {&cxSEditCheckBoxGrayed, u""},
      {&cxSRadioGroupDefaultCaption, u""},
      {&scxSHyperLinkPrefix, u"http://"},
      {&scxRegExprIncorrectSpace, u"The space character is not allowed after '\\'"},
      {&sdxBreadcrumbEditInvalidPath, u"Cannot find \"%s\". Check the spelling and try again."},
      {&cxSEditPostError, u"An error occured during posting edit value"},
      {&scxSEditRepositoryTextItem, u"TextEdit|Represents a single line text editor"},
      {&cxSDataWriteError, u"Stream write error"},
      {&scxUDAssociated, u" is already associated with "},
      {&cxSEditCheckGroupCaptionStateDelimiter, u": "},
      {&scxSEditRepositoryLabelItem, u"Label|Represents a Label"},
      {&scxSEditRepositoryProgressBarItem, u"ProgressBar|Represents a ProgressBar"},
      {&scxSEditRepositoryTrackBarItem, u"TrackBar|Represents a TrackBar"},
      {&cxSFilterControlDialogActionSaveHint, u"Save As|Saves the active filter with a new name"},
      {&cxSFilterOperatorFuture, u"is future"},
  };
  // A failure prints the identifier, since an empty text would not tell which record failed.
  for (const TCase& C : Cases) EXPECT_EQ(cxGetResourceString(C.Rec), C.Text) << C.Rec->Identifier;
  // The empty texts are registered all the same.
  TdxProductResourceStrings* P = FindProduct(u"Editors Library");
  ASSERT_NE(P, nullptr);
  // An empty text proves nothing about registration, so the record's address is compared instead.
  EXPECT_EQ(P->Addresses(P->GetIndexByName(u"cxSEditCheckBoxGrayed")), &cxSEditCheckBoxGrayed);
  EXPECT_EQ(P->Addresses(P->GetIndexByName(u"cxSRadioGroupDefaultCaption")), &cxSRadioGroupDefaultCaption);
}

TEST(cxEditorTexts, AReplacedTextIsWhatReadersGet) {
  // Set through the record's address and read back through the record itself; both forms must
  // reach the same entry.
  cxSetResourceString(&cxSEditValueOutOfBounds, u"De\u011fer s\u0131n\u0131rlar\u0131n d\u0131\u015f\u0131nda");
  EXPECT_EQ(cxGetResourceString(cxSEditValueOutOfBounds), u"De\u011fer s\u0131n\u0131rlar\u0131n d\u0131\u015f\u0131nda");
  // Another record keeps its own text, so the replacement touches one entry only.
  EXPECT_EQ(cxGetResourceString(cxSEditNumericValueConvertError), u"Could not convert to numeric value");
  // Drops the replacement, so the built-in text is read again here and in later tests.
  DestroyResStringLists();
  EXPECT_EQ(cxGetResourceString(cxSEditValueOutOfBounds), u"Value out of bounds");
}

TEST(cxEditorTexts, StartAndStopAreIdempotent) {
  for (const TProductCase& C : Products) {
    // Taken anew for each product, as the previous one is registered again by then.
    const Integer Before = dxResourceStringsRepository()->ProductsCount();
    C.Module->Finalization();
    EXPECT_EQ(FindProduct(C.Product), nullptr) << UTF8Encode(C.Product);
    EXPECT_EQ(dxResourceStringsRepository()->ProductsCount(), Before - 1);
    // A second finalisation does nothing.
    C.Module->Finalization();
    EXPECT_EQ(dxResourceStringsRepository()->ProductsCount(), Before - 1) << UTF8Encode(C.Product);
    C.Module->Initialization();
    ASSERT_NE(FindProduct(C.Product), nullptr) << UTF8Encode(C.Product);
    // A restart registers the full set exactly once: 144 entries for the first product, not 288.
    EXPECT_EQ(FindProduct(C.Product)->ResStringsCount(), C.Count);
  }
  // The restarts must leave this table neither emptied nor filled twice.
  EXPECT_EQ(cxX11ColorNames.size(), 140u);
}

TEST(cxEditorTexts, ColorNameTables) {
  // The sizes are asserted first because front, back and indexing need a filled table.
  ASSERT_EQ(cxColorConstantNames.size(), 52u);
  EXPECT_EQ(cxColorConstantNames.front(), u"clBlack");
  EXPECT_EQ(cxColorConstantNames.back(), u"clWindowText");
  ASSERT_EQ(cxHTML4ColorNames.size(), 16u);
  EXPECT_EQ(cxHTML4ColorNames[4], u"Maroon");
  ASSERT_EQ(cxX11OrderedColorNames.size(), 140u);
  EXPECT_EQ(cxX11OrderedColorNames.front(), u"LightPink");
  EXPECT_EQ(cxX11OrderedColorNames.back(), u"Black");
  ASSERT_EQ(cxX11ColorNames.size(), 140u);
  EXPECT_EQ(cxX11ColorNames.front(), u"AliceBlue");
  EXPECT_EQ(cxX11ColorNames.back(), u"YellowGreen");
  // The order ignores case, as CompareText does. Equal neighbours would still pass.
  EXPECT_TRUE(std::is_sorted(cxX11ColorNames.begin(), cxX11ColorNames.end(),
                             [](const String& A, const String& B) { return CompareText(A, B) < 0; }));
  // This form reads as many names from the second table as the first one has, so it relies on both
  // sizes having been asserted as 140.
  EXPECT_TRUE(std::is_permutation(cxX11ColorNames.begin(), cxX11ColorNames.end(), cxX11OrderedColorNames.begin()));
}

}  // namespace
