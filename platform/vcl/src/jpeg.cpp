// jpeg.cpp - JPEG pictures through libjpeg.  libjpeg's own error handler
// ends the process; ours jumps back and reports the failure instead.
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "nativefile.h"
#include "vcl/graphics.h"

extern "C" {
#include <jpeglib.h>
}

namespace vcl {

namespace {

struct ErrorMgr {
  jpeg_error_mgr pub;
  jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void OnError(j_common_ptr cinfo) {
  ErrorMgr* e = reinterpret_cast<ErrorMgr*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, e->message);
  longjmp(e->jump, 1);
}
// Warnings (e.g. premature end of data) are kept as the message but do not
// stop decoding; a picture that ends early is still reported as damaged.
void OnMessage(j_common_ptr cinfo, int level) {
  ErrorMgr* e = reinterpret_cast<ErrorMgr*>(cinfo->err);
  if (level < 0 && e->message[0] == 0)
    (*cinfo->err->format_message)(cinfo, e->message);
}

// Picture sizes beyond these are refused as damaged rather than allocated:
// the pictures shown (element sketches, characteristic charts scanned from
// a sheet) are a few megapixels at most, and a header may say anything.
const JDIMENSION kMaxSide = 20000;
const unsigned long long kMaxPixels = 16ull * 1000 * 1000;

}  // namespace

bool DecodeJpegFile(const std::string& path, TBitmap& out, std::string* error) {
  FILE* f = fopen(NativeFileName(path).c_str(), "rb");
  if (!f) {
    if (error) *error = "cannot open picture \"" + path + "\"";
    return false;
  }
  jpeg_decompress_struct cinfo;
  ErrorMgr err;
  std::memset(&err, 0, sizeof err);
  cinfo.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = OnError;
  err.pub.emit_message = OnMessage;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    fclose(f);
    out.SetSize(0, 0);
    if (error)
      *error = "damaged picture \"" + path + "\": " + std::string(err.message);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_stdio_src(&cinfo, f);
  jpeg_read_header(&cinfo, TRUE);
  if (cinfo.image_width == 0 || cinfo.image_height == 0 ||
      cinfo.image_width > kMaxSide || cinfo.image_height > kMaxSide ||
      static_cast<unsigned long long>(cinfo.image_width) * cinfo.image_height >
          kMaxPixels) {
    std::snprintf(err.message, sizeof err.message, "size %ux%u refused",
                  (unsigned)cinfo.image_width, (unsigned)cinfo.image_height);
    longjmp(err.jump, 1);
  }
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  out.SetSize(0, 0);
  out.SetSize((int)cinfo.output_width, (int)cinfo.output_height);
  // The row buffer belongs to libjpeg's pool, so a jump frees it too.
  JSAMPARRAY rows = (*cinfo.mem->alloc_sarray)(
      (j_common_ptr)&cinfo, JPOOL_IMAGE,
      cinfo.output_width * cinfo.output_components, 1);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = rows[0];
    int y = (int)cinfo.output_scanline;
    if (jpeg_read_scanlines(&cinfo, rows, 1) != 1) break;
    for (JDIMENSION x = 0; x < cinfo.output_width; ++x)
      out.SetPixel((int)x, y,
                   RGBColor(row[x * 3], row[x * 3 + 1], row[x * 3 + 2]));
  }
  bool truncated = err.pub.num_warnings > 0;
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  fclose(f);
  if (truncated) {
    out.SetSize(0, 0);
    if (error)
      *error = "damaged picture \"" + path + "\": " + std::string(err.message);
    return false;
  }
  out.SourceName = path;
  return true;
}

bool WriteJpegFile(const std::string& path, const TBitmap& bmp, int quality,
                   std::string* error) {
  if (bmp.Width() <= 0 || bmp.Height() <= 0) {
    if (error) *error = "empty picture";
    return false;
  }
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) {
    if (error) *error = "cannot create \"" + path + "\"";
    return false;
  }
  jpeg_compress_struct cinfo;
  ErrorMgr err;
  std::memset(&err, 0, sizeof err);
  cinfo.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = OnError;
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&cinfo);
    fclose(f);
    if (error) *error = "cannot write \"" + path + "\": " + err.message;
    return false;
  }
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, f);
  cinfo.image_width = bmp.Width();
  cinfo.image_height = bmp.Height();
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  JSAMPARRAY rows = (*cinfo.mem->alloc_sarray)(
      (j_common_ptr)&cinfo, JPOOL_IMAGE, cinfo.image_width * 3, 1);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = rows[0];
    int y = (int)cinfo.next_scanline;
    for (int x = 0; x < bmp.Width(); ++x) {
      TColor c = bmp.Pixel(x, y);
      row[x * 3] = c & 255;
      row[x * 3 + 1] = (c >> 8) & 255;
      row[x * 3 + 2] = (c >> 16) & 255;
    }
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  bool ok = fclose(f) == 0;
  if (!ok && error) *error = "cannot write \"" + path + "\"";
  return ok;
}

}  // namespace vcl
