// CVelda: the pending attachment, reading stored attachments, saving the
// current record and copying a whole database record by record.
#include "database/cvelda.h"

#include <string.h>

#include "base/byte_buffer.h"
#include "database/qb_runtime.h"
#include "database/velda_access.h"
#include "database/velda_stream.h"

// Keeps a pending attachment in the object, apart from the one stored in the file. setAttachment
// and removeAttachment change only the pending state, held in attachmentLength_: above 0 a block
// to store, 0 no change, -1 a removal. saveRec turns that state into engine calls, while the
// getters read the stored attachment. copyAllDataFrom loads each source record and its attachment
// into this object and saves them the same way.
bool CVelda::setAttachment(const void* data, long length)
{
    if (!beginWithRecord())
        return false;
    dropAttachment();
    // The earlier pending block is already gone here, so empty input leaves nothing pending and
    // does not remove the stored attachment.
    if (!data || length < 1)
        return false;
    attachment_ = static_cast<unsigned char*>(qb_alloc_mem(static_cast<int>(length)));
    if (!attachment_)
        return fail(QB_E_NOMEM);
    memcpy(attachment_, data, static_cast<size_t>(length));
    attachmentLength_ = length;
    return true;
}

bool CVelda::removeAttachment()
{
    if (!beginWithRecord())
        return false;
    dropAttachment();
    attachmentLength_ = -1;
    return true;
}

bool CVelda::getAttachment(CByteBuffer& out)
{
    out.reset();
    if (!beginWithRecord())
        return false;
    int32_t length = 0;
    void* block = qbgetahm(hQb_, rec_, &length);
    if (!block || length < 1) {
        qbreleaseahm(block);
        return false;
    }
    // One byte more than the attachment is allocated, but the data length set below leaves it out.
    unsigned char* to = out.alloc(length + 1, true);
    if (to) {
        memcpy(to, block, static_cast<size_t>(length));
        out.setDataLen(length);
    }
    qbreleaseahm(block);
    return to || fail(QB_E_NOMEM);
}

bool CVelda::getAttachment(void* out, long size, long& length)
{
    length = 0;
    if (!beginWithRecord())
        return false;
    int32_t n = 0;
    void* block = qbgetahm(hQb_, rec_, &n);
    bool ok = block && n > 0;
    // No stored attachment is a plain false with the last error at 0; only a missing or too small
    // buffer sets a code.
    if (ok && (!out || n > size))
        ok = fail(QB_E_ATTACHMENT_BUFFER);
    if (ok) {
        memcpy(out, block, static_cast<size_t>(n));
        length = n;
    }
    qbreleaseahm(block);
    return ok;
}

bool CVelda::getAttachmentLength(unsigned long& length)
{
    length = 0;
    if (!beginWithRecord())
        return false;
    int32_t n = qbgetahmlen(hQb_, rec_);
    if (n < 0)
        return fail(static_cast<short>(n));
    length = static_cast<unsigned long>(n);
    return true;
}

bool CVelda::saveRec()
{
    if (!beginWithRecord())
        return false;
    short rc = attachmentLength_ > 0
                   ? qbsaverecwithahm(hQb_, rec_, attachment_, static_cast<int32_t>(attachmentLength_))
                   : qbsaverec(hQb_, rec_);
    // The stored attachment is deleted only once the record itself is saved. The pending state is
    // not cleared afterwards, so another saveRec repeats it.
    if (rc == 0 && attachmentLength_ == -1)
        rc = qbdeleteahm(hQb_, rec_);
    return fail(rc);
}

bool CVelda::copyAllDataFrom(CVelda& source)
{
    if (!begin())
        return false;
    if (source.hQb_ < 0)
        return false;
    if (qbmergeuserdatainfo(hQb_, source.hQb_) != 0)
        return false;
    bool allSaved = true;
    // Moves the source's own current record. A record that fails to copy or save makes the result
    // false, but the walk goes on.
    for (bool more = source.fetchFirstRec(); more; more = source.fetchNextRec()) {
        release();
        rec_ = qbcopyrec(source.rec_);
        if (!rec_) {
            allSaved = fail(QB_E_NOMEM);
            continue;
        }
        int32_t length = 0;
        void* block = qbgetahm(source.hQb_, source.rec_, &length);
        if (block && length > 0) {
            // The object takes over the engine's block, which is why it is not released here; the
            // next release() frees it.
            attachment_ = static_cast<unsigned char*>(block);
            attachmentLength_ = length;
        } else {
            qbreleaseahm(block);
        }
        if (!saveRec())
            allSaved = false;
    }
    return allSaved;
}
