#pragma once

#include "PythonReader.h"

#include <QString>
#include <QStringList>

// Desktop tables as a reader of the file format sees them, a few lines of
// Python that share nothing with our code: a first line of the fields, then
// each record as a JSON list, texts in GBK.
namespace desktopfilereaders {

// dBASE: fields as name:type width.decimals; only the blanks on the right of
// a text are the format's padding, numbers stand right in their field.
inline QStringList dbaseRows(const QString &path)
{
    static const QString script = QStringLiteral(
        "import json, os, struct, sys\n"
        "p = sys.argv[1]\n"
        "d = open(p, 'rb').read()\n"
        "n, hl, rl = struct.unpack('<IHH', d[4:12])\n"
        "fs = []\n"
        "o = 32\n"
        "while d[o] != 0x0D:\n"
        "    fs.append((d[o:o + 11].split(b'\\0')[0].decode('gbk'), chr(d[o + 11]), d[o + 16], d[o + 17]))\n"
        "    o += 32\n"
        "mp = p[:-4] + '.dbt'\n"
        "memo = open(mp, 'rb').read() if os.path.exists(mp) else b''\n"
        "print('|'.join('%s:%s%d.%d' % f for f in fs))\n"
        "for r in range(n):\n"
        "    rec = d[hl + r * rl:hl + (r + 1) * rl]\n"
        "    if rec[:1] == b'*':\n"
        "        continue\n"
        "    pos = 1\n"
        "    out = []\n"
        "    for name, t, w, dec in fs:\n"
        "        raw = rec[pos:pos + w]\n"
        "        pos += w\n"
        "        raw = raw.rstrip(b' ') if t == 'C' else raw.strip()\n"
        "        if t == 'M' and raw:\n"
        "            s = memo[int(raw) * 512:]\n"
        "            raw = s[:s.find(b'\\x1a')]\n"
        "        out.append(raw.decode('gbk') if raw else None)\n"
        "    print(json.dumps(out, ensure_ascii=False))\n");
    QStringList rows = pythonreader::rows(script, path, QStringLiteral("python failed"));
    rows.removeAll(QString());
    return rows;
}

// Paradox (version 7 headers, no password): fields as name:type, the type
// by its name in the format; numbers big-endian with their sign bit
// flipped, BCD as its 32 digits, a memo as the part the record holds and
// its whole length, other blobs as "<blob>".
inline QStringList paradoxRows(const QString &path)
{
    static const QString script = QStringLiteral(
        "import datetime, json, struct, sys\n"
        "d = open(sys.argv[1], 'rb').read()\n"
        "rs, hs = struct.unpack('<HH', d[0:4])\n"
        "bs = d[5] * 1024\n"
        "first = struct.unpack('<H', d[0x0E:0x10])[0]\n"
        "nf = struct.unpack('<H', d[0x21:0x23])[0]\n"
        "kinds = {1: 'Alpha', 2: 'Date', 3: 'Short', 4: 'Long', 5: 'Money', 6: 'Number', 9: 'Logical', 0x0C: 'Memo',\n"
        "         0x14: 'Time', 0x15: 'TimeStamp', 0x16: 'AutoInc', 0x17: 'BCD'}\n"
        "fo = 0x78 if d[0x39] >= 5 else 0x58\n"
        "fi = [(d[fo + 2 * i], d[fo + 1 + 2 * i]) for i in range(nf)]\n"
        "o = fo + 2 * nf + 4 + 4 * nf + (261 if d[0x39] == 12 else 79)\n"
        "names = d[o:].split(b'\\0')[:nf]\n"
        "print('|'.join('%s:%s%s' % (n.decode('gbk'), kinds.get(t, t), l if t in (1, 0x17) else '') for n, (t, l) in zip(names, fi)))\n"
        "def whole(b):\n"
        "    v = int.from_bytes(b, 'big') ^ (1 << (8 * len(b) - 1))\n"
        "    return v - (1 << 8 * len(b)) if v >> (8 * len(b) - 1) else v\n"
        "def real(b):\n"
        "    b = bytes([b[0] ^ 0x80]) + b[1:] if b[0] & 0x80 else bytes(x ^ 0xFF for x in b)\n"
        "    return struct.unpack('>d', b)[0]\n"
        "def bcd(b):\n"
        "    neg = not b[0] & 0x80\n"
        "    dec = b[0] & 0x3F\n"
        "    nib = [(b[1 + i // 2] >> (0 if i % 2 else 4)) & 0x0F for i in range(32)]\n"
        "    if neg:\n"
        "        nib = [x ^ 0x0F for x in nib]\n"
        "    t = ''.join(map(str, nib))\n"
        "    t = (t[:32 - dec].lstrip('0') or '0') + ('.' + t[32 - dec:] if dec else '')\n"
        "    return ('-' if neg else '') + t\n"
        "def value(t, b):\n"
        "    if t == 1:\n"
        "        b = b.split(b'\\0')[0]\n"
        "        return b.decode('gbk') if b else None\n"
        "    if not any(b):\n"
        "        return None\n"
        "    if t in (3, 4, 0x16):\n"
        "        return whole(b)\n"
        "    if t in (5, 6):\n"
        "        return repr(real(b))\n"
        "    if t == 2:\n"
        "        return str(datetime.date(1, 1, 1) + datetime.timedelta(days=whole(b) - 1))\n"
        "    if t == 0x14:\n"
        "        return str(datetime.timedelta(milliseconds=whole(b)))\n"
        "    if t == 0x15:\n"
        "        ms = real(b)\n"
        "        return str(datetime.datetime(1, 1, 1) + datetime.timedelta(milliseconds=ms - 86400000))\n"
        "    if t == 9:\n"
        "        return b[0] == 0x81\n"
        "    if t == 0x17:\n"
        "        return bcd(b)\n"
        "    if t == 0x0C:\n"
        "        n = struct.unpack('<I', b[-6:-2])[0]\n"
        "        return [b[:min(n, len(b) - 10)].decode('gbk'), n]\n"
        "    return '<blob>'\n"
        "block = first\n"
        "while block:\n"
        "    at = hs + (block - 1) * bs\n"
        "    nxt, prev, used = struct.unpack('<HHh', d[at:at + 6])\n"
        "    for r in range(used // rs + 1):\n"
        "        rec = d[at + 6 + r * rs:at + 6 + (r + 1) * rs]\n"
        "        pos = 0\n"
        "        out = []\n"
        "        for t, l in fi:\n"
        "            w = 17 if t == 0x17 else l\n"
        "            out.append(value(t, rec[pos:pos + w]))\n"
        "            pos += w\n"
        "        print(json.dumps(out, ensure_ascii=False))\n"
        "    block = nxt\n");
    QStringList rows = pythonreader::rows(script, path, QStringLiteral("python failed"));
    rows.removeAll(QString());
    return rows;
}

} // namespace desktopfilereaders
