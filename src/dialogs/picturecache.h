// Characteristic pictures decoded once per file while the library is
// loaded: the fan and grille dialogs show a picture again whenever their
// choice changes, and decoding it took more than everything else they do.
#pragma once

#include <memory>
#include <string>

#include "vcl/graphics.h"

// The picture of a JPEG file, decoded at its first call and kept; a file
// rewritten since (another size or modification time) is decoded again.
// Null, with the decoder's message, when it cannot be read (not kept).
std::shared_ptr<const vcl::TJPEGImage> DecodedPicture(const std::string& path,
                                                      vcl::AnsiString* error);
// How many files were decoded since the library was loaded.
int PictureDecodeCount();
