#include "toolkit/DecodedApart.h"

#include "platform/appkit/KeepWindowsPainted.h"
#include "toolkit/CGglue_pdf.h"

DecodedApart decodedApart(const IsolatedDecodeRequest& request)
{
    DecodedApart decoded = keepingWindowsPainted([&request] { return decodeApart(request); });
    if (decoded.learned && decoded.learned->uncutPage)
        alertPdfPageCut(*decoded.learned->uncutPage);
    return decoded;
}
