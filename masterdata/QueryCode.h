#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>

// The query code of a party name: the pinyin initial of every byte pair of
// the name in the GBK code page, by the ranges of GB2312's first level.
// Pairs are taken by position, so a single-byte character shifts the rest.

// The letter of the range holding first * 256 + second, or a blank.
QChar PinyinInitial(unsigned char first, unsigned char second);

// The name in the GBK code page; characters GBK lacks become '?'.
QByteArray toGbk(const QString &text);

QString QueryCodeOf(const QString &name);
