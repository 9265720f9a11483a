#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

struct px_stream;
struct px_doc;

namespace vess {

// Holds the pages of one pxlib file stream in memory while a table is
// written. pxlib rewrites the header and the block heads and reads them back
// for every record it appends, a few bytes at a time; through the cache those
// calls are copies in memory and the file gets whole pages. At most a few
// pages are held; the least used is written out first.
class ParadoxStreamCache
{
public:
    // Takes over the stream's read, seek, tell and write.
    explicit ParadoxStreamCache(px_stream *stream);
    // Writes what is held, unless finish() did; errors are then lost.
    ~ParadoxStreamCache();
    ParadoxStreamCache(const ParadoxStreamCache &) = delete;
    ParadoxStreamCache &operator=(const ParadoxStreamCache &) = delete;

    // Writes every page held and gives the stream its own functions back.
    // False when the file could not be written, now or before.
    bool finish();
    // Whether writing the file failed; pxlib then reports its own error.
    bool failed() const { return m_failed; }

private:
    struct Page {
        std::vector<char> data;
        bool dirty = false;
        std::uint64_t used = 0;
    };
    static constexpr long pageSize = 1 << 16;
    static constexpr std::size_t maxPages = 32;

    static std::size_t read(px_doc *, px_stream *stream, std::size_t length, void *buffer);
    static int seek(px_doc *, px_stream *stream, long offset, int whence);
    static long tell(px_doc *, px_stream *stream);
    static std::size_t write(px_doc *, px_stream *stream, std::size_t length, void *buffer);
    static ParadoxStreamCache *of(px_stream *stream);

    Page &page(long number);
    bool writeOut(long number, Page &page);

    px_stream *m_stream;
    std::size_t (*m_read)(px_doc *, px_stream *, std::size_t, void *);
    int (*m_seek)(px_doc *, px_stream *, long, int);
    long (*m_tell)(px_doc *, px_stream *);
    std::size_t (*m_write)(px_doc *, px_stream *, std::size_t, void *);
    std::map<long, Page> m_pages;
    Page *m_last = nullptr;   // the page used last, found without a look-up
    long m_lastNumber = -1;
    long m_position = 0;
    long m_size = 0;          // the file's length as pxlib sees it
    long m_written = 0;       // the length of what is in the file itself
    std::uint64_t m_uses = 0;
    bool m_failed = false;
    bool m_active = true;
};

} // namespace vess
