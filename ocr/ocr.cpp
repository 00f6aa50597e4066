// SPDX-License-Identifier: GPL-3.0-or-later
#include "ocr/ocr.h"

#include <memory>

#ifdef _OPENMP
#include <omp.h>
#endif

#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>
#include <tesseract/resultiterator.h>

// The one name the window looks up.
#ifdef _WIN32
#define QIRELO_OCR_EXPORT __declspec(dllexport)
#else
#define QIRELO_OCR_EXPORT __attribute__((visibility("default")))
#endif

namespace {

struct Stop {
    QireloOcrStop stop;
    void* context;
    const tesseract::ETEXT_DESC* monitor;
};

}  // namespace

extern "C" QIRELO_OCR_EXPORT int qirelo_ocr_read(const unsigned char* grey, int width, int height, int bytesPerLine,
                                                 int dpi, QireloOcrWordSink sink, QireloOcrStop stop, void* context)
{
    // Tesseract's four OpenMP threads gain a tenth on an idle machine and
    // cost four times as much on a busy or small one: as many as the
    // processors this program may use and the load leave free.
#ifdef _OPENMP
    omp_set_dynamic(1);
#endif
    tesseract::TessBaseAPI api;
    // Simplified Chinese holds the digits too; its data is Debian's.
    if (api.Init(nullptr, "chi_sim") != 0)
        return kQireloOcrNoLanguage;
    // A table is one block of lines: the page's own layout analysis takes a
    // narrow column of numbers for vertical text.
    api.SetPageSegMode(tesseract::PSM_SINGLE_BLOCK);
    api.SetVariable("textord_tabfind_vertical_text", "0");
    api.SetImage(grey, width, height, 1, bytesPerLine);
    api.SetSourceResolution(dpi);
    tesseract::ETEXT_DESC monitor;
    Stop asked{stop, context, &monitor};
    monitor.cancel = [](void* self, int) {
        auto* s = static_cast<Stop*>(self);
        return s->stop && s->stop(s->context, s->monitor->progress) != 0;
    };
    monitor.cancel_this = &asked;
    const bool failed = api.Recognize(&monitor) != 0;
    if (stop && stop(context, 100))
        return kQireloOcrStopped;
    if (failed)
        return kQireloOcrFailed;
    const std::unique_ptr<tesseract::ResultIterator> it(api.GetIterator());
    if (!it)
        return kQireloOcrRead;
    do {
        QireloOcrWord w{};
        if (!it->BoundingBox(tesseract::RIL_WORD, &w.left, &w.top, &w.right, &w.bottom))
            continue;
        const std::unique_ptr<char[]> text(it->GetUTF8Text(tesseract::RIL_WORD));
        if (!text)
            continue;
        w.confidence = static_cast<int>(it->Confidence(tesseract::RIL_WORD));
        w.text = text.get();
        sink(context, &w);
    } while (it->Next(tesseract::RIL_WORD));
    return kQireloOcrRead;
}
