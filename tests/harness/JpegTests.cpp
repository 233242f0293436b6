// libjpeg of this tree decodes a picture that ImageMagick made on the host.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include <jpeglib.h>

#include "NvTestFiles.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Checks the linked libjpeg against a reference: the PPM fixture gives the size and expected RGB
// bytes, the JPEG fixture is decoded from memory to the same layout, and the two are compared byte
// by byte.
Bytes Fixture(const char* file) { return nv::test::ReadFile(nv::test::FixtureDir("harness_codecs") / file); }

TEST(HarnessCodecs, JpegFromImageMagick) {
  Bytes ppm = Fixture("picture.ppm"), jpeg = Fixture("picture.jpg");
  std::istringstream header(std::string(ppm.begin(), ppm.begin() + 20));
  std::string magic;
  int width = 0, height = 0, maxval = 0;
  header >> magic >> width >> height >> maxval;
  ASSERT_EQ(magic, "P6");
  // Just one whitespace byte separates maxval from the binary pixels, hence the + 1. The header
  // fields must end within the 20 bytes copied above.
  const std::uint8_t* pixels = ppm.data() + std::size_t(header.tellg()) + 1;

  jpeg_decompress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, jpeg.data(), jpeg.size());
  ASSERT_EQ(jpeg_read_header(&cinfo, TRUE), JPEG_HEADER_OK);
  // Must come before jpeg_start_decompress, which fixes the output format.
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  ASSERT_EQ(int(cinfo.output_width), width);
  ASSERT_EQ(int(cinfo.output_height), height);
  ASSERT_EQ(cinfo.output_components, 3);
  Bytes out(std::size_t(width) * height * 3);
  while (cinfo.output_scanline < cinfo.output_height) {
    // Rows are packed without padding: at width 4, scanline 2 starts at byte 24.
    JSAMPROW row = out.data() + std::size_t(cinfo.output_scanline) * width * 3;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);

  // Lossy even at full quality: every channel within a few steps.
  int worst = 0;
  for (std::size_t i = 0; i < out.size(); ++i) worst = std::max(worst, std::abs(int(out[i]) - int(pixels[i])));
  EXPECT_LE(worst, 3);
}

}  // namespace
