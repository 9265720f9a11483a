/*
 * Puts an in-memory page cache between pxlib and the FILE of one stream by swapping the stream's
 * four function pointers. Calls from pxlib arrive at the static functions, which find their cache
 * through a per-thread list and copy bytes to or from pages of 65536 bytes. The cache keeps its
 * own position and size, so the FILE is touched only to load a page, write one out, or finish.
 * finish() must run while the stream and its FILE are still open, and the destructor calls it too.
 */
#include "desktop/ParadoxStreamCache.h"

#include <paradox.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <vector>

namespace vess {

namespace {

// pxlib hands the stream to each call; the cache behind it is found here.
// A writer holds two streams at most (table and blobs), so a short list does.
struct Open {
    px_stream *stream;
    ParadoxStreamCache *cache;
};
// One list per thread: a stream has to be used and finished on the thread that built its cache.
thread_local std::vector<Open> open;

} // namespace

ParadoxStreamCache::ParadoxStreamCache(px_stream *stream)
    : m_stream(stream), m_read(stream->read), m_seek(stream->seek), m_tell(stream->tell), m_write(stream->write)
{
    std::FILE *file = stream->s.fp;
    std::fflush(file);
    m_position = std::ftell(file);
    std::fseek(file, 0, SEEK_END);
    m_size = m_written = std::ftell(file);
    open.push_back({stream, this});
    stream->read = &ParadoxStreamCache::read;
    stream->seek = &ParadoxStreamCache::seek;
    stream->tell = &ParadoxStreamCache::tell;
    stream->write = &ParadoxStreamCache::write;
}

ParadoxStreamCache::~ParadoxStreamCache()
{
    finish();
}

ParadoxStreamCache *ParadoxStreamCache::of(px_stream *stream)
{
    for (const Open &o : open)
        if (o.stream == stream)
            return o.cache;
    std::abort();   // a stream is only given these functions together with its cache
}

ParadoxStreamCache::Page &ParadoxStreamCache::page(long number)
{
    // Map nodes don't move when others are added, so this pointer holds until its page is erased.
    if (m_last && m_lastNumber == number) {
        m_last->used = ++m_uses;
        return *m_last;
    }
    auto found = m_pages.find(number);
    if (found == m_pages.end()) {
        if (m_pages.size() >= maxPages) {
            auto oldest = std::min_element(m_pages.begin(), m_pages.end(),
                                           [](const auto &a, const auto &b) { return a.second.used < b.second.used; });
            // A failure here is kept in m_failed, since the page is dropped either way.
            writeOut(oldest->first, oldest->second);
            if (&oldest->second == m_last)
                m_last = nullptr;
            m_pages.erase(oldest);
        }
        Page fresh;
        fresh.data.assign(size_t(pageSize), '\0');
        const long start = number * pageSize;
        // Compared with m_written, not m_size, which also counts bytes still held only in memory.
        // With m_written at 70000, page 1 starts at 65536 and loads 4464 bytes; the rest stays
        // zero.
        if (start < m_written) {
            std::fseek(m_stream->s.fp, start, SEEK_SET);
            if (std::fread(fresh.data.data(), 1, size_t(std::min(pageSize, m_written - start)), m_stream->s.fp) == 0)
                m_failed = true;
        }
        found = m_pages.emplace(number, std::move(fresh)).first;
    }
    found->second.used = ++m_uses;
    m_last = &found->second;
    m_lastNumber = number;
    return found->second;
}

bool ParadoxStreamCache::writeOut(long number, Page &page)
{
    if (!page.dirty)
        return true;
    const long start = number * pageSize;
    // Cut at m_size so the last page doesn't pad the file with its unused tail.
    const size_t length = size_t(std::min(pageSize, m_size - start));
    // The seek also allows the switch from reading to writing on one FILE, which C requires.
    if (std::fseek(m_stream->s.fp, start, SEEK_SET) != 0 || std::fwrite(page.data.data(), 1, length, m_stream->s.fp) != length) {
        m_failed = true;
        return false;
    }
    m_written = std::max(m_written, start + long(length));
    page.dirty = false;
    return true;
}

bool ParadoxStreamCache::finish()
{
    if (!m_active)
        return !m_failed;
    // The map is ordered, so pages go out from the front of the file to the back, and a failed one
    // doesn't stop the rest.
    for (auto &[number, held] : m_pages)
        writeOut(number, held);
    m_pages.clear();
    m_last = nullptr;
    // pxlib's own functions carry on from the position the cache had reached.
    if (std::fflush(m_stream->s.fp) != 0 || std::fseek(m_stream->s.fp, m_position, SEEK_SET) != 0)
        m_failed = true;
    m_stream->read = m_read;
    m_stream->seek = m_seek;
    m_stream->tell = m_tell;
    m_stream->write = m_write;
    open.erase(std::find_if(open.begin(), open.end(), [this](const Open &o) { return o.stream == m_stream; }));
    m_active = false;
    return !m_failed;
}

std::size_t ParadoxStreamCache::read(px_doc *, px_stream *stream, std::size_t length, void *buffer)
{
    ParadoxStreamCache &c = *of(stream);
    // As fread: what lies before the end of the file.
    const size_t available = c.m_position < c.m_size ? std::min(length, size_t(c.m_size - c.m_position)) : 0;
    size_t done = 0;
    // One turn per page touched: 10 bytes at 65530 take 6 from page 0, then 4 from page 1.
    while (done < available) {
        const long at = c.m_position + long(done);
        const long offset = at % pageSize;
        const size_t part = std::min(available - done, size_t(pageSize - offset));
        std::memcpy(static_cast<char *>(buffer) + done, c.page(at / pageSize).data.data() + offset, part);
        done += part;
    }
    c.m_position += long(done);
    return done;
}

int ParadoxStreamCache::seek(px_doc *, px_stream *stream, long offset, int whence)
{
    ParadoxStreamCache &c = *of(stream);
    const long base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? c.m_position : c.m_size;
    // Going past the end is allowed; the size grows only when something is written there.
    if (base + offset < 0)
        return -1;
    c.m_position = base + offset;
    return 0;
}

long ParadoxStreamCache::tell(px_doc *, px_stream *stream)
{
    return of(stream)->m_position;
}

std::size_t ParadoxStreamCache::write(px_doc *, px_stream *stream, std::size_t length, void *buffer)
{
    ParadoxStreamCache &c = *of(stream);
    if (c.m_failed)
        return 0;
    // A value longer than the cache sends its first pages out before the
    // write ends: the file is as long as the write from its start.
    c.m_size = std::max(c.m_size, c.m_position + long(length));
    size_t done = 0;
    while (done < length) {
        const long at = c.m_position + long(done);
        const long offset = at % pageSize;
        const size_t part = std::min(length - done, size_t(pageSize - offset));
        // The reference is good only until the next page() call, which may evict it.
        Page &p = c.page(at / pageSize);
        std::memcpy(p.data.data() + offset, static_cast<const char *>(buffer) + done, part);
        p.dirty = true;
        done += part;
    }
    c.m_position += long(done);
    // Making room in the loop can fail after bytes were copied, so the whole write is reported as
    // failed.
    return c.m_failed ? 0 : done;
}

} // namespace vess
