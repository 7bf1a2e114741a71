/*
 * Runs an isolated decode while windows keep painting, and shows the cut-page alert only after the
 * decode has returned.
 */
#include "toolkit/DecodedApart.h"

#include "platform/appkit/KeepWindowsPainted.h"
#include "toolkit/CGglue_pdf.h"

DecodedApart decodedApart(const IsolatedDecodeRequest& request, const std::atomic<bool>* stop)
{
    DecodedApart decoded = keepingWindowsPainted([&request, stop] { return decodeApart(request, stop); });
    if (decoded.learned && decoded.learned->uncutPage)
        alertPdfPageCut(*decoded.learned->uncutPage);
    return decoded;
}
