// ppm2jpg: converts a binary PPM (P6, maxval 255) into a baseline JPEG.
// Usage: ppm2jpg in.ppm out.jpg [quality]
// Built by hand for the data generator only:
//   g++ -O2 -o /tmp/ppm2jpg tools/datagen/ppm2jpg.cpp -ljpeg
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

// Skips blanks and # comments, then reads a decimal number. It also consumes the one character
// after the last digit; after maxval that is the separator, so the file then stands at the first
// pixel byte.
static bool ReadToken(FILE* f, int* value) {
  int c = fgetc(f);
  while (c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '#') {
    if (c == '#') {
      while (c != '\n' && c != EOF) c = fgetc(f);
    }
    c = fgetc(f);
  }
  if (c < '0' || c > '9') return false;
  long v = 0;
  while (c >= '0' && c <= '9') {
    v = v * 10 + (c - '0');
    // Checked at each digit, so v never passes 1,000,009 before the return and cannot overflow.
    if (v > 100000) return false;
    c = fgetc(f);
  }
  *value = static_cast<int>(v);
  return true;
}

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: ppm2jpg in.ppm out.jpg [quality]\n");
    return 2;
  }
  int quality = argc > 3 ? atoi(argv[3]) : 88;
  FILE* in = fopen(argv[1], "rb");
  if (!in) {
    fprintf(stderr, "ppm2jpg: cannot open %s\n", argv[1]);
    return 1;
  }
  int w = 0, h = 0, maxval = 0;
  // Short-circuit evaluation reads the fields in file order. A maxval of 255 means one byte per
  // sample.
  if (fgetc(in) != 'P' || fgetc(in) != '6' || !ReadToken(in, &w) ||
      !ReadToken(in, &h) || !ReadToken(in, &maxval) || maxval != 255 ||
      w <= 0 || h <= 0) {
    fprintf(stderr, "ppm2jpg: %s is not a P6 picture\n", argv[1]);
    fclose(in);
    return 1;
  }
  // Widening w first keeps the product out of int: 40000 x 30000 x 3 is 3,600,000,000.
  std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 3);
  if (fread(pixels.data(), 1, pixels.size(), in) != pixels.size()) {
    fprintf(stderr, "ppm2jpg: %s is truncated\n", argv[1]);
    fclose(in);
    return 1;
  }
  fclose(in);

  FILE* out = fopen(argv[2], "wb");
  if (!out) {
    fprintf(stderr, "ppm2jpg: cannot create %s\n", argv[2]);
    return 1;
  }
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  // Must be set before the compressor is created. The standard handler exits the process on a
  // fatal error, so the calls below return no status to check.
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, out);
  cinfo.image_width = static_cast<JDIMENSION>(w);
  cinfo.image_height = static_cast<JDIMENSION>(h);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  // Needs in_color_space set already, and would overwrite a quality chosen earlier.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  // jpeg_write_scanlines advances next_scanline. With w = 4, row 2 starts at byte 24.
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = &pixels[static_cast<size_t>(cinfo.next_scanline) * w * 3];
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  fclose(out);
  return 0;
}
