#include "sbCollections.h"

TsbDeviceItem::TsbDeviceItem(TObject* Collection) : FCollection(Collection)
{
    InitDiscSizeInfo(DiscSizeInfo);
    InitReadModes(ReadModes);
    InitWriteModes(WriteModes);
    InitDVDRPC(DVDRPC);
}
