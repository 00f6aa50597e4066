// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A scanned or photographed page's words, read by Tesseract in a module of
// its own that the schedule window loads the first time a picture is
// opened: Tesseract and its Chinese data cost the program nothing until
// then. A C interface, so that the module and the window need share no
// C++ library's build.

extern "C" {

struct QireloOcrWord {
    int left, top, right, bottom;  // pixels, y down
    int confidence;  // 0–100
    const char* text;  // UTF-8, valid during the call
};

typedef void (*QireloOcrWordSink)(void* context, const QireloOcrWord* word);
// Asked now and then while a page is read, with how far it is (0–100);
// nonzero stops it.
typedef int (*QireloOcrStop)(void* context, int percent);

enum { kQireloOcrRead = 0, kQireloOcrNoLanguage = 1, kQireloOcrStopped = 2, kQireloOcrFailed = 3 };

// An 8-bit grey page at dpi; each word goes to sink.
typedef int (*QireloOcrRead)(const unsigned char* grey, int width, int height, int bytesPerLine, int dpi,
                             QireloOcrWordSink sink, QireloOcrStop stop, void* context);
int qirelo_ocr_read(const unsigned char* grey, int width, int height, int bytesPerLine, int dpi, QireloOcrWordSink sink,
                    QireloOcrStop stop, void* context);
}
