"""The words of a sentence a reading gives whole, as the OCR test and the read-rate benchmark
count them: case aside, an accent left off or added, µ read for μ and ς for σ all the same word.
Usage: readwords.py SENTENCE READING.txt   (prints the sentence's word count, then those read)"""
import re
import sys
import unicodedata


def plain(text):
    text = unicodedata.normalize("NFKD", text.lower()).replace("ς", "σ")
    return "".join(c for c in text if not unicodedata.combining(c))


def words(text):
    return re.findall(r"\w+", plain(text))


def read_whole(sentence, reading):
    got = set(words(reading))
    return [w for w in words(sentence) if w in got]


if __name__ == "__main__":
    sentence = sys.argv[1]
    reading = open(sys.argv[2], encoding="utf-8").read()
    print(len(words(sentence)), *read_whole(sentence, reading))
