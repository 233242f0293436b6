// skinc: compiles a skin description into a skin file, checks it against the
// skin index's name tables and what the installer draws, re-reads what it
// wrote, and renders contact sheets for review.
//
//   skinc --templates T.json DESC.json -o OUT.skin [--icons SMALL.png LARGE.png] [--sheet SHEET.png]
//   skinc --sheet IN.skin -o SHEET.png
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "checks.h"
#include "description.h"
#include "sheet.h"

namespace {

using namespace skinc;

// The stream is opened in binary mode so that no newline translation changes the bytes;
// WriteFile's comparison and the skin parsing both need the exact contents.
std::string ReadFile(const std::string& APath) {
  std::ifstream in(APath, std::ios::binary);
  if (!in) throw Error(APath + ": cannot open the file");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const std::string& APath, const std::string& AData) {
  std::ofstream out(APath, std::ios::binary | std::ios::trunc);
  out.write(AData.data(), static_cast<std::streamsize>(AData.size()));
  // Closing flushes the buffered bytes, so a late failure such as a full disk shows in the stream
  // state. That is why the test comes after the close and not after the write.
  out.close();
  if (!out) throw Error(APath + ": cannot write the file");
  if (ReadFile(APath) != AData) throw Error(APath + ": the file reads back differently from what was written");
}

int Usage() {
  std::fputs(
      "usage: skinc --templates T.json DESC.json -o OUT.skin [--icons SMALL.png LARGE.png] [--sheet SHEET.png]\n"
      "       skinc --sheet IN.skin -o SHEET.png\n",
      stderr);
  return 2;
}

int Run(int argc, char** argv) {
  std::string templates, input, output, sheet, iconSmall, iconLarge;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Captures i by reference and moves it past the value, so the loop's own increment lands on
    // the next option. "--icons A B" calls it twice. A value that starts with '-' is taken as it
    // is.
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) throw Error(a + " needs a value");
      return argv[++i];
    };
    if (a == "--templates")
      templates = next();
    else if (a == "-o")
      output = next();
    else if (a == "--sheet")
      sheet = next();
    else if (a == "--icons") {
      iconSmall = next();
      iconLarge = next();
    } else if (!a.empty() && a[0] == '-')
      return Usage();
    else if (input.empty())
      input = a;
    else
      return Usage();
  }
  // Without templates --sheet names the skin to read and -o the picture to write; with templates
  // --sheet is one more output.
  if (templates.empty()) {
    // skinc --sheet IN.skin -o SHEET.png
    if (sheet.empty() || output.empty() || !input.empty()) return Usage();
    const Skin skin = ReadSkin(ReadFile(sheet));
    WriteFile(output, RenderSheet(skin));
    ReleaseFontCaches();
    return 0;
  }
  if (input.empty() || output.empty()) return Usage();
  const nlohmann::json desc = LoadDescription(templates, input);
  Skin skin;
  try {
    skin = CompileSkin(desc);
  } catch (const Error& e) {
    throw Error(input + ": " + e.what());
  }
  // The checks run before anything is written, so a skin that fails them leaves an existing output
  // file as it was.
  const std::vector<std::string> problems = CheckSkin(skin);
  if (!problems.empty()) {
    std::string all = input + ": the skin fails its checks:";
    for (const std::string& p : problems) all += "\n  " + p;
    throw Error(all);
  }
  const std::string data = WriteSkin(skin);
  WriteFile(output, data);
  // Compares the skin in memory with one parsed from the file on disk, which catches data that
  // WriteSkin and ReadSkin do not carry through. The output already exists when this throws.
  const std::string difference = FirstDifference(skin, ReadSkin(ReadFile(output)));
  if (!difference.empty()) throw Error(output + ": re-reading the written skin gives a different skin: " + difference);
  if (!iconSmall.empty()) {
    WriteFile(iconSmall, skin.Info.Icon16);
    WriteFile(iconLarge, skin.Info.Icon48);
  }
  if (!sheet.empty()) {
    WriteFile(sheet, RenderSheet(skin));
    ReleaseFontCaches();
  }
  return 0;
}

}  // namespace

// The exit status is 0 on success, 1 for an exception and 2 for wrong usage.
int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "skinc: %s\n", e.what());
    return 1;
  }
}
