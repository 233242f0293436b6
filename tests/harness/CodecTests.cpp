// The codec libraries of this tree decode data made on the host by the
// standard tools (fixture harness_codecs) back to the source bytes. JPEG is
// in JpegTests.cpp: jpeglib.h and the LZMA SDK both define INT32.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <bzlib.h>
#include <lzma-sdk/LzmaDec.h>
#include <lzma-sdk/Ppmd8.h>
#include <wavpack/wavpack.h>

#include "NvTestFiles.h"

#include <stdexcept>

// The cross-built libbz2 reports internal errors through this callback (it
// has no stdio); a program that links it directly supplies one.
extern "C" void bz_internal_error(int ErrorCode) {
  throw std::runtime_error("bzip2 internal error " + std::to_string(ErrorCode));
}

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Fixture(const char* file) { return nv::test::ReadFile(nv::test::FixtureDir("harness_codecs") / file); }

std::uint32_t Le(const Bytes& b, std::size_t at, int n) {
  std::uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = v << 8 | b.at(at + i);
  return v;
}

// The first entry of a zip file, read from its local header: just enough to
// reach the raw data of the method.
struct ZipEntry {
  unsigned method = 0, flags = 0;
  std::uint32_t size = 0;
  Bytes data;
};

ZipEntry FirstEntry(const Bytes& zip) {
  EXPECT_EQ(Le(zip, 0, 4), 0x04034b50u);
  ZipEntry e;
  e.flags = Le(zip, 6, 2);
  e.method = Le(zip, 8, 2);
  std::uint32_t packed = Le(zip, 18, 4);
  e.size = Le(zip, 22, 4);
  std::size_t at = 30 + Le(zip, 26, 2) + Le(zip, 28, 2);
  e.data.assign(zip.begin() + at, zip.begin() + at + packed);
  return e;
}

// The entry of a one-file zip that 7zz made from source.bin.
ZipEntry SourceEntry(const char* zip, unsigned method, const Bytes& source) {
  ZipEntry e = FirstEntry(Fixture(zip));
  EXPECT_EQ(e.method, method);
  EXPECT_EQ(e.size, source.size());
  return e;
}

void* SzAlloc(ISzAllocPtr, size_t size) { return std::malloc(size); }
void SzFree(ISzAllocPtr, void* p) { std::free(p); }
const ISzAlloc kAlloc = {SzAlloc, SzFree};

TEST(HarnessCodecs, Bzip2StreamFromBzip2Tool) {
  Bytes source = Fixture("source.bin"), packed = Fixture("source.bin.bz2");
  Bytes out(source.size() + 1);
  unsigned len = out.size();
  ASSERT_EQ(BZ2_bzBuffToBuffDecompress(reinterpret_cast<char*>(out.data()), &len,
                                       reinterpret_cast<char*>(packed.data()), packed.size(), 0, 0),
            BZ_OK);
  out.resize(len);
  EXPECT_EQ(out, source);
}

TEST(HarnessCodecs, LzmaZipEntryFrom7zz) {
  Bytes source = Fixture("source.bin");
  ZipEntry e = SourceEntry("lzma.zip", 14, source);
  // Version (2 bytes), properties size (2), properties, then the stream.
  unsigned propSize = Le(e.data, 2, 2);
  ASSERT_EQ(propSize, unsigned{LZMA_PROPS_SIZE});
  const Byte* stream = e.data.data() + 4 + propSize;
  SizeT inLen = e.data.size() - 4 - propSize, outLen = e.size;
  Bytes out(e.size);
  ELzmaStatus status;
  ASSERT_EQ(LzmaDecode(out.data(), &outLen, stream, &inLen, e.data.data() + 4, propSize, LZMA_FINISH_END, &status,
                       &kAlloc),
            SZ_OK);
  EXPECT_EQ(status, (e.flags & 2) ? LZMA_STATUS_FINISHED_WITH_MARK : LZMA_STATUS_MAYBE_FINISHED_WITHOUT_MARK);
  EXPECT_EQ(out, source);
}

struct MemoryIn {
  IByteIn vt;
  const Byte* cur;
  const Byte* end;
};

Byte ReadByte(IByteInPtr p) {
  auto* in = const_cast<MemoryIn*>(reinterpret_cast<const MemoryIn*>(p));
  return in->cur < in->end ? *in->cur++ : 0;
}

TEST(HarnessCodecs, PpmdZipEntryFrom7zz) {
  Bytes source = Fixture("source.bin");
  ZipEntry e = SourceEntry("ppmd.zip", 98, source);
  // Two bytes of parameters: order - 1, memory in MB - 1, restore method.
  unsigned params = Le(e.data, 0, 2);
  unsigned order = (params & 0xF) + 1, memory = ((params >> 4) & 0xFF) + 1, restore = params >> 12;
  MemoryIn in{{ReadByte}, e.data.data() + 2, e.data.data() + e.data.size()};
  CPpmd8 ppmd;
  Ppmd8_Construct(&ppmd);
  ASSERT_TRUE(Ppmd8_Alloc(&ppmd, memory << 20, &kAlloc));
  ppmd.Stream.In = &in.vt;
  ASSERT_TRUE(Ppmd8_Init_RangeDec(&ppmd));
  Ppmd8_Init(&ppmd, order, restore);
  Bytes out;
  for (std::uint32_t i = 0; i < e.size; ++i) {
    int sym = Ppmd8_DecodeSymbol(&ppmd);
    if (sym < 0) break;
    out.push_back(Byte(sym));
  }
  EXPECT_EQ(Ppmd8_DecodeSymbol(&ppmd), PPMD8_SYM_END);
  EXPECT_TRUE(Ppmd8_RangeDec_IsFinishedOK(&ppmd));
  Ppmd8_Free(&ppmd, &kAlloc);
  EXPECT_EQ(out, source);
}

// WavPack reads through callbacks; these serve a file already in memory.
struct MemoryFile {
  const Bytes* bytes;
  std::int64_t pos = 0;
};

MemoryFile& File(void* id) { return *static_cast<MemoryFile*>(id); }

WavpackStreamReader64 MemoryReader() {
  WavpackStreamReader64 r{};
  r.read_bytes = [](void* id, void* data, int32_t count) -> int32_t {
    MemoryFile& f = File(id);
    auto n = std::min<std::int64_t>(count, std::int64_t(f.bytes->size()) - f.pos);
    std::memcpy(data, f.bytes->data() + f.pos, n);
    f.pos += n;
    return int32_t(n);
  };
  r.get_pos = [](void* id) -> int64_t { return File(id).pos; };
  r.set_pos_abs = [](void* id, int64_t pos) -> int { return File(id).pos = pos, 0; };
  r.set_pos_rel = [](void* id, int64_t delta, int mode) -> int {
    MemoryFile& f = File(id);
    f.pos = delta + (mode == SEEK_SET ? 0 : mode == SEEK_CUR ? f.pos : std::int64_t(f.bytes->size()));
    return 0;
  };
  r.push_back_byte = [](void* id, int c) -> int { return --File(id).pos, c; };
  r.get_length = [](void* id) -> int64_t { return File(id).bytes->size(); };
  r.can_seek = [](void*) -> int { return 1; };
  return r;
}

TEST(HarnessCodecs, WavPackFileFromWavpackTool) {
  Bytes raw = Fixture("sound.raw"), packed = Fixture("sound.wv");
  WavpackStreamReader64 reader = MemoryReader();
  MemoryFile file{&packed};
  char error[80] = "";
  WavpackContext* wpc = WavpackOpenFileInputEx64(&reader, &file, nullptr, error, 0, 0);
  ASSERT_NE(wpc, nullptr) << error;
  EXPECT_EQ(WavpackGetNumChannels(wpc), 2);
  EXPECT_EQ(WavpackGetBitsPerSample(wpc), 16);
  EXPECT_EQ(WavpackGetSampleRate(wpc), 44100u);
  std::int64_t frames = WavpackGetNumSamples64(wpc);
  ASSERT_EQ(frames * 4, std::int64_t(raw.size()));
  std::vector<std::int32_t> samples(frames * 2);
  EXPECT_EQ(WavpackUnpackSamples(wpc, samples.data(), frames), std::uint32_t(frames));
  WavpackCloseFile(wpc);
  std::vector<std::int32_t> expected;
  for (std::size_t i = 0; i < raw.size(); i += 2) expected.push_back(std::int16_t(Le(raw, i, 2)));
  EXPECT_EQ(samples, expected);
}

}  // namespace
