// The browser and unzipper components: the installer's extraction road with
// its progress meters, opening files of every kind, type detection by
// content, closing, meters that go away, re-entrant calls during progress,
// and form descriptions.
#include <gtest/gtest.h>

#include "AbCabTyp.h"
#include "AbComCtrls.h"
#include "AbExcept.h"
#include "AbExtractFixtures.h"
#include "AbSandbox.h"
#include "AbUnzper.h"

namespace {

using abtest::ExtractFixture;
using abtest::FixtureBytes;
using abtest::TSandbox;

// Records its calls: a percentage per DoProgress, -1 per Reset.
class TRecMeter : public TComponent, public IAbProgressMeter {
  NV_CLASS(TRecMeter, TComponent)
 public:
  void DoProgress(Byte Progress) override {
    // The value is logged before OnStep runs, so the log stays complete even if the callback
    // raises.
    Log.push_back(Progress);
    if (OnStep) OnStep();
  }
  // A Byte can never be -1, so resets and percentages can share one list and keep their order.
  // This is why the log holds int.
  void Reset() override { Log.push_back(-1); }
  std::vector<int> Log;
  // Optional hook that runs in the middle of an extraction. The re-entrancy test uses it to call
  // back into the unzipper.
  std::function<void()> OnStep;
};

TEST(AbUnZipper, InstallerRoadWithBothMeters) {
  TSandbox Box;
  const String Target = Box.Path(u"Program Files\\");
  AbCreateDirectory(Target);
  // The form owns the unzipper and both meters and frees them with itself, so the raw pointers
  // below must not be freed by the test.
  TOwned<TComponent> Form(New<TComponent>(nullptr));
  auto* Z = New<TAbUnZipper>(Form.get());
  // Path restoring is off by default, so it has to be switched on below for the archive's
  // directories to be rebuilt under Target.
  EXPECT_EQ(Z->ExtractOptions(), TAbExtractOptions{eoCreateDirs});
  EXPECT_EQ(Z->PasswordRetries(), 3);
  Z->SetExtractOptions({eoCreateDirs, eoRestorePath});
  Z->SetFileName(ExtractFixture("Program.zvr"));
  Z->SetBaseDirectory(Target);
  Z->SetPassword(u"!!ro!!64");
  auto* ArchiveBar = New<TRecMeter>(Form.get());
  auto* ItemBar = New<TRecMeter>(Form.get());
  // This bar shows finished entries as a truncated percentage: after the first of seven 100 / 7 =
  // 14, after the third 300 / 7 = 42.
  Z->SetArchiveProgressMeter(ArchiveBar);
  Z->SetItemProgressMeter(ItemBar);
  // The item handler sees what the item bar shows, item by item.
  std::vector<int> Handled;
  Z->OnArchiveItemProgress = TAbArchiveItemProgressEvent::Bind([&](TObject* Sender, TAbArchiveItem* Item, Byte P, bool&) {
    EXPECT_EQ(Sender, Z);
    // Looking the item up and fetching it by index must give the same object, which shows that the
    // handler gets the archive's own item and not a copy.
    EXPECT_EQ(Item, Z->Items(Z->FindItem(Item)));
    Handled.push_back(P);
  });
  Z->ExtractFiles(u"*");
  // Closing empties the item list, but the results on disk and the logs of the meters remain for
  // the checks below.
  Z->CloseArchive();
  EXPECT_EQ(Z->Count(), 0);

  for (const auto& E : abtest::RawEntries(FixtureBytes("Program.zvr"))) {
    const String Name = abtest::LibName(E.Name);
    if (E.Name.back() != '/') {
      // Target ends in a backslash, so the entry's name can be appended directly. Directory
      // entries are skipped, as they have no content.
      EXPECT_EQ(abtest::ReadText(Target + Name), FixtureBytes(E.Name)) << E.Name;
    }
  }
  // Seven entries: the archive bar after each, then 100 at the end.
  EXPECT_EQ(ArchiveBar->Log, (std::vector<int>{14, 28, 42, 57, 71, 85, 100, 100}));
  // The item bar goes back to 0 before each entry and climbs to 100 in
  // each one with data (three of the seven).
  std::vector<int> Steps;
  Integer Resets = 0, Completed = 0;
  // Splits the item bar's log into resets and percentages. The bool added to Completed counts as 0
  // or 1.
  for (int V : ItemBar->Log) {
    if (V < 0) {
      ++Resets;
      continue;
    }
    Steps.push_back(V);
    Completed += V == 100;
  }
  // Entries without data reset the bar too, so there are as many resets as entries, but only three
  // climbs to 100.
  EXPECT_EQ(Resets, 7);
  EXPECT_EQ(Completed, 3);
  // Bar and handler must have received the same percentages in the same order.
  EXPECT_EQ(Steps, Handled);
  EXPECT_EQ(ItemBar->Log.front(), -1);
}

TEST(AbUnZipper, OpeningFilesOfEveryKind) {
  TSandbox Box;
  const struct {
    const char* File;
    // An archive that opens raises nothing, so Code keeps its starting value of -1.
    Integer Code;  // of the exception, -1: opens
    TAbArchiveType Type;
  } Cases[] = {{"missing.zip", AbFileNotFound, atUnknown},
               {"empty.zip", AbBadStreamType, atUnknown},
               {"text.dat", AbUnhandledFileType, atUnknown},
               {"sample.cab", AbUnhandledFileType, atUnknown},
               {"plain.dat", -1, atZip},
               {"Program.zvr", -1, atZip}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.File);
    TOwned<TAbUnZipper> Z(New<TAbUnZipper>(nullptr));
    Integer Code = -1;
    try {
      // The type is judged by content: plain.dat opens as a zip in spite of its extension, while
      // sample.cab is refused because this component handles only zip.
      Z->SetFileName(ExtractFixture(C.File));
    } catch (const EAbException& E) {
      Code = E.ErrorCode;
    }
    EXPECT_EQ(Code, C.Code);
    EXPECT_EQ(Z->ArchiveType(), C.Type);
    // After a failed opening Count() gives 0 and does not raise, so the component remains usable
    // without an archive.
    EXPECT_EQ(Z->Count() > 0, C.Code == -1);
  }
}

TEST(AbDetermineArcType, ContentDecides) {
  const struct {
    const char* File;
    // Assert is the type the caller claims and Expected the result. A claim the content
    // contradicts gives atUnknown, as for plain.zip claimed as a cabinet. Where there is no
    // content to look at, the extension decides: missing.tar gives atTar and empty.zip gives
    // atZip, but missing.zvr gives atUnknown.
    TAbArchiveType Assert, Expected;
  } Cases[] = {{"plain.dat", atUnknown, atZip},     {"text.dat", atUnknown, atUnknown},
               {"sample.cab", atUnknown, atCab},    {"plain.zip", atCab, atUnknown},
               {"Program.zvr", atZip, atZip},       {"missing.tar", atUnknown, atTar},
               {"empty.zip", atUnknown, atZip},     {"missing.zvr", atUnknown, atUnknown}};
  for (const auto& C : Cases)
    EXPECT_EQ(AbDetermineArcType(ExtractFixture(C.File), C.Assert), C.Expected) << C.File;

  for (const char* File : {"sample.cab", "plain.zip", "text.dat"}) {
    TOwned<TFileStream> S(New<TFileStream>(ExtractFixture(File), Word(fmOpenRead | fmShareDenyNone)));
    // Starts away from the beginning on purpose. Detection has to look at the start of the stream
    // all the same and then put the position back, as checked below.
    S->SetPosition(5);
    const TAbArchiveType Type = AbDetermineArcType(S.get());
    EXPECT_EQ(Type, std::string(File) == "sample.cab" ? atCab : std::string(File) == "plain.zip" ? atZip : atUnknown);
    EXPECT_EQ(S->Position(), 5) << File;
  }
}

TEST(AbUnZipper, ClosingAndCallsWithoutAnArchive) {
  TOwned<TAbUnZipper> Z(New<TAbUnZipper>(nullptr));
  try {
    Z->ExtractFiles(u"*");
    ADD_FAILURE();
  } catch (const EAbNoArchive& E) {
    EXPECT_EQ(E.Message(), u"Archive does not exist - Filename is blank");
  }
  EXPECT_THROW(Z->TagItems(u"*"), EAbNoArchive);
  EXPECT_THROW(Z->Items(0), EAbNoArchive);
  // Queries such as FindFile, Status and Count have an answer without an archive, while TagItems,
  // Items and ExtractFiles raise EAbNoArchive.
  EXPECT_EQ(Z->FindFile(u"x"), -1);
  EXPECT_EQ(Z->Status(), asInvalid);

  // Counts openings and closings: the first file name makes 1, the empty one closes the archive
  // and makes 2, and the CloseArchive after it adds nothing.
  Integer Changes = 0;
  Z->OnChange = TNotifyEvent::Bind([&](TObject*) { ++Changes; });
  Z->SetFileName(ExtractFixture("plain.zip"));
  EXPECT_EQ(Z->Status(), asIdle);
  EXPECT_EQ(Changes, 1);
  // An empty file name closes the archive, just as CloseArchive does.
  Z->SetFileName(String());
  EXPECT_EQ(Changes, 2);
  EXPECT_EQ(Z->Count(), 0);
  EXPECT_EQ(Z->Status(), asInvalid);
  Z->CloseArchive();  // nothing open: nothing happens
  EXPECT_EQ(Changes, 2);
}

TEST(AbUnZipper, SettingsBeforeAndAfterOpening) {
  TSandbox Box;
  TOwned<TAbUnZipper> Z(New<TAbUnZipper>(nullptr));
  Z->SetBaseDirectory(Box.Path(u"later\\"));  // not there yet: only stored
  Z->SetSpanningThreshold(65536);
  // The directory has to exist by the time the archive is opened, because the stored setting is
  // applied to it then.
  AbCreateDirectory(Box.Path(u"later"));
  Z->SetFileName(ExtractFixture("plain.zip"));
  // Set as "later\" and read back as "later": the trailing backslash is dropped on the way to the
  // archive.
  EXPECT_EQ(Z->Archive()->BaseDirectory(), Box.Path(u"later"));
  EXPECT_EQ(Z->Archive()->SpanningThreshold(), 65536);
  // Once an archive is open, the directory is checked at once and a missing one raises.
  EXPECT_THROW(Z->SetBaseDirectory(Box.Path(u"missing")), EAbNoSuchDirectory);
  Z->SetBaseDirectory(Box.Root + u"\\");
  EXPECT_EQ(Z->BaseDirectory(), Box.Root);
  Z->ExtractFiles(u"text.txt");
  // The file lands in the directory set last, so the rejected one left no trace.
  EXPECT_EQ(Box.Files(), std::vector<std::string>{"text.txt"});
}

TEST(AbUnZipper, AFreedMeterIsDropped) {
  TSandbox Box;
  TOwned<TAbUnZipper> Z(New<TAbUnZipper>(nullptr));
  // The meters have no owner, so the test itself can free them while the unzipper still refers to
  // them.
  auto* Meter = New<TRecMeter>(nullptr);
  auto* Other = New<TRecMeter>(nullptr);
  Z->SetItemProgressMeter(Meter);
  Z->SetArchiveProgressMeter(Meter);
  Z->SetItemProgressMeter(Other);  // still watched: it is the archive meter
  // Freeing it must clear the archive meter only, since Other has already taken over the item
  // role.
  Meter->Free();
  EXPECT_EQ(Z->ItemProgressMeter(), Other);
  EXPECT_EQ(Z->ArchiveProgressMeter(), nullptr);
  Other->Free();
  EXPECT_EQ(Z->ItemProgressMeter(), nullptr);
  Z->SetFileName(ExtractFixture("plain.zip"));
  Z->SetBaseDirectory(Box.Root);
  // Runs with both meters gone. A pointer kept to a freed meter would be called here.
  Z->ExtractFiles(u"*");
  EXPECT_EQ(Box.Files().size(), 4u);
}

// Progress lets messages through; a message handler that acts on the same
// component must not free the archive under the running extraction.
TEST(AbUnZipper, ReentrantCallsDuringProgressAreRefused) {
  TSandbox Box;
  TOwned<TAbUnZipper> Z(New<TAbUnZipper>(nullptr));
  Z->SetExtractOptions({eoCreateDirs, eoRestorePath});
  Z->SetFileName(ExtractFixture("Program.zvr"));
  Z->SetBaseDirectory(Box.Root);
  Z->SetPassword(u"!!ro!!64");
  // Declared after the unzipper and so destroyed before it, which is allowed because a freed meter
  // is dropped.
  TOwned<TRecMeter> Meter(New<TRecMeter>(nullptr));
  Z->SetItemProgressMeter(Meter.get());
  Integer Refused = 0;
  // Counts only EAbArchiveBusy. A call that goes through is not counted, and any other exception
  // escapes into the extraction, so both spoil the result.
  auto Expect = [&](const std::function<void()>& Call) {
    try {
      Call();
    } catch (const EAbArchiveBusy&) {
      ++Refused;
    }
  };
  Meter->OnStep = [&] {
    // The calls are made at the first progress report only. Later reports find Refused above 0 and
    // return, which keeps the total at exactly five.
    if (Refused > 0) return;
    Expect([&] { Z->SetFileName(String()); });
    Expect([&] { Z->CloseArchive(); });
    Expect([&] { Z->ExtractFiles(u"*"); });
    Expect([&] { Z->TestTaggedItems(); });
    Expect([&] { Z->SetFileName(ExtractFixture("plain.zip")); });
  };
  Z->ExtractFiles(u"*");
  EXPECT_EQ(Refused, 5);
  // The refused calls did not disturb the outer extraction, which still delivered all its files.
  EXPECT_EQ(Box.Files().size(), 4u);
  Z->CloseArchive();  // fine once the extraction is over
  EXPECT_EQ(Z->Count(), 0);
}

// A root that writes the components it owns, as a form does.
class TTestRoot : public TComponent {
  NV_CLASS(TTestRoot, TComponent)
 public:
  // The component writer asks the root for its children through this. Passing on the owned
  // components in order puts them as nested objects into the text.
  void GetChildren(const TGetChildProc& Proc, TComponent*) override {
    for (Integer I = 0; I < ComponentCount(); ++I) Proc(Components(I));
  }
};

TEST(AbUnZipper, FormDescriptions) {
  AbRegisterComponents();
  // The reader creates objects from the class names in the text, so the classes have to be
  // registered before anything is read.
  RegisterClasses({TTestRoot::StaticClass(), TRecMeter::StaticClass()});
  // Left at its defaults, the component writes nothing but its name.
  TOwned<TTestRoot> Root(New<TTestRoot>(nullptr));
  Root->SetName(u"Root");
  New<TAbUnZipper>(Root.get())->SetName(u"AbUnZipper1");
  // The writer ends lines with CR LF, while the text read below uses bare line feeds: both forms
  // have to be accepted.
  EXPECT_EQ(ComponentToText(Root.get()),
            u"object Root: TTestRoot\r\n  object AbUnZipper1: TAbUnZipper\r\n  end\r\nend\r\n");

  // ItemProgressMeter names Meter1 before that object appears in the text, so the reader has to
  // remember the reference and resolve it once the meter exists.
  TOwned<TComponent> Read(ReadComponentText(String(u"object Root: TTestRoot\n"
                                                   u"  object AbUnZipper1: TAbUnZipper\n"
                                                   u"    ItemProgressMeter = Meter1\n"
                                                   u"    ExtractOptions = [eoCreateDirs, eoRestorePath]\n"
                                                   u"    Password = '!!ro!!64'\n"
                                                   u"    PasswordRetries = 5\n"
                                                   u"  end\n"
                                                   u"  object Meter1: TRecMeter\n"
                                                   u"  end\n"
                                                   u"end\n"),
                                            nullptr));
  auto* Z = Read->FindComponent(u"AbUnZipper1")->As<TAbUnZipper>();
  EXPECT_EQ(Z->ExtractOptions(), (TAbExtractOptions{eoCreateDirs, eoRestorePath}));
  EXPECT_EQ(Z->Password(), u"!!ro!!64");
  // Differs from the default of 3, so the value must have come from the text.
  EXPECT_EQ(Z->PasswordRetries(), 5);
  // The property holds the interface and not the component, so the meter is converted before the
  // two pointers are compared.
  EXPECT_EQ(Z->ItemProgressMeter(), Supports<IAbProgressMeter>(Read->FindComponent(u"Meter1")));
  EXPECT_EQ(Z->Version(), u"5.0");
}

}  // namespace
