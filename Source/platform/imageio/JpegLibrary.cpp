/*
 * Routes both libjpeg's fatal errors and a decompression ended early through one longjmp. The
 * progress hook ends in the same jumpBack as error_exit, which takes info->err for a JpegErrors,
 * so the setjmp must be live before the library runs.
 */
#include "platform/imageio/JpegLibrary.h"

#include <cstddef>
#include <type_traits>

namespace {

static_assert(std::is_standard_layout_v<JpegErrors> && offsetof(JpegErrors, manager) == 0);

JpegErrors& errorsOf(j_common_ptr info)
{
    // The manager is the first member, so the library's pointer is the struct's.
    return *reinterpret_cast<JpegErrors*>(info->err);
}

[[noreturn]] void jumpBack(j_common_ptr info) { std::longjmp(errorsOf(info).jump, 1); }

void printNothing(j_common_ptr) {}

void watchProgress(j_common_ptr info)
{
    auto& watch = *static_cast<JpegProgressWatch*>(info->client_data);
    const auto& decompression = *reinterpret_cast<j_decompress_ptr>(info);
    // Set before the jump, so the caller can tell the two endings apart; with mostScans 3, scan 4
    // is the first to end it.
    watch.tooManyScans = decompression.input_scan_number > watch.mostScans;
    if (watch.tooManyScans || (watch.stopped && watch.stopped()))
        jumpBack(info);
}

} // namespace

jpeg_error_mgr* JpegErrorsInstall(JpegErrors& errors)
{
    // Fills in the whole manager, so our two handlers must be set after it.
    jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jumpBack;
    errors.manager.output_message = printNothing;
    return &errors.manager;
}

void JpegProgressWatchInstall(jpeg_decompress_struct& info, JpegProgressWatch& watch)
{
    watch.manager = {watchProgress, 0, 0, 0, 0};
    watch.tooManyScans = false;
    // jpeg_create_decompress clears this pointer, so install the watch after it.
    info.progress = &watch.manager;
    info.client_data = &watch;
}
