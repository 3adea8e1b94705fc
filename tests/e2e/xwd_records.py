"""Puzzle files for the end-to-end tests: one 96-byte word record."""


def record(kind, col, row, length, word, clue):
    """Kind, column, row and length bytes, then the word and the clue as
    length-prefixed strings in their 24 and 64 bytes; the link field stays 0."""
    rec = bytearray(96)
    rec[0:4] = bytes([ord(kind), col, row, length])
    rec[4] = len(word)
    rec[5:5 + len(word)] = word
    rec[28] = len(clue)
    rec[29:29 + len(clue)] = clue
    return bytes(rec)
