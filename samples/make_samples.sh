#!/bin/sh
# Makes the sample floppy images that `make run` puts in drive A (a changer over
# samples/*.img, in name order):
#
#   1-utils.img    360K "UTILITIES": COMMAND.COM, \BIN and \BIN\OLD, \DOCS with a
#                  DESCRIPT.ION describing its files
#   2-letters.img  160K "LETTERS": \FAMILY and \WORK with text files, a hidden file
#   3-blank.img    160K without a label, for the no-label menu and "Label disk"
#   4-archives.img 720K "ARCHIVES": archives of every kind TALLYVOL reads and a few
#                  pictures, taken from the test fixtures
#
# Needs mtools.  Every date is fixed and the time zone is UTC, so a run makes the
# same images each time.
set -eu

export TZ=UTC LC_ALL=C MTOOLS_SKIP_CHECK=1 MTOOLSRC=/dev/null
export SOURCE_DATE_EPOCH=728524800  # 1 February 1993

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# put IMAGE DOSPATH STAMP TEXT: a file holding TEXT dated STAMP ([[CC]YY]MMDDhhmm).
put() {
    host="$work/$(basename "$2")"
    printf '%b' "$4" >"$host"
    touch -t "$3" "$host"
    mcopy -o -m -i "$1" "$host" "::$2"
    rm -f "$host"
}

# sized IMAGE DOSPATH STAMP SIZE: a file of SIZE bytes of a repeated line.
sized() {
    host="$work/$(basename "$2")"
    yes 'TALLYVOL sample data' | head -c "$4" >"$host"
    touch -t "$3" "$host"
    mcopy -o -m -i "$1" "$host" "::$2"
    rm -f "$host"
}

make_utils() {
    img=$1
    rm -f "$img"
    mformat -C -f 360 -N 19930201 -v "UTILITIES" -i "$img" ::
    sized "$img" /COMMAND.COM 199104090500 47845
    put "$img" /AUTOEXEC.BAT 199301150900 'PATH A:\\BIN\r\nPROMPT $P$G\r\n'
    mmd -i "$img" ::/BIN ::/BIN/OLD ::/DOCS
    sized "$img" /BIN/LIST.COM 199211301200 9432
    sized "$img" /BIN/ZAP.EXE 199212011300 22016
    sized "$img" /BIN/OLD/LIST.COM 199001011200 7120
    put "$img" /DOCS/README.TXT 199301201000 'Utilities disk.\r\nSee LIST.DOC for the file lister.\r\n'
    put "$img" /DOCS/LIST.DOC 199212011400 'LIST shows text files a screen at a time.\r\n'
    put "$img" /DOCS/ZAP.DOC 199212011401 'ZAP removes files for good.\r\n'
    put "$img" /DOCS/DESCRIPT.ION 199301201001 'readme.txt Start here\r\nlist.doc How to use LIST\r\nzap.doc ZAP, use with care\r\n'
}

make_letters() {
    img=$1
    rm -f "$img"
    mformat -C -f 160 -N 19930202 -v "LETTERS" -i "$img" ::
    mmd -i "$img" ::/FAMILY ::/WORK
    put "$img" /FAMILY/MOTHER.TXT 199212241800 'Dear Mother,\r\nthank you for the scarf.\r\n'
    put "$img" /FAMILY/BROTHER.TXT 199301031100 'Dear Tom,\r\nsee you in March.\r\n'
    put "$img" /WORK/OFFER.TXT 199301111530 'Dear Sir,\r\nplease find our offer enclosed.\r\n'
    sized "$img" /WORK/REPORT.DOC 199301281700 15360
    put "$img" /WORK/NOTES.TXT 199301291200 'Call the printer on Monday.\r\n'
    mattrib -i "$img" +h ::/WORK/NOTES.TXT
}

make_blank() {
    img=$1
    rm -f "$img"
    mformat -C -f 160 -N 19930203 -i "$img" ::
    put "$img" /HELLO.TXT 199302030800 'A disk without a label.\r\n'
}

# copy IMAGE DOSPATH FILE STAMP: a fixture file copied with the date STAMP.
copy() {
    host="$work/$(basename "$3")"
    cp "$3" "$host"
    touch -t "$4" "$host"
    mcopy -o -m -i "$1" "$host" "::$2"
    rm -f "$host"
}

make_archives() {
    img=$1
    fixtures=$(dirname "$0")/../tests/fixtures
    rm -f "$img"
    mformat -C -f 720 -N 19930204 -v "ARCHIVES" -i "$img" ::
    mmd -i "$img" ::/ARC ::/PIC
    for f in MEMBERS.ZIP SFX.ZIP LONGCMT.ZIP STORE.ARC DOCS.ARJ LEVEL2.LZH DELCMT.ZOO SECTORS.LBR PLAIN.HYP; do
        copy "$img" "/ARC/$f" "$fixtures/archives/$f" 199302040900
    done
    for f in COLOR256.GIF GRAY256.GIF WIN24.BMP PCX8.PCX TIFRGB.TIF; do
        copy "$img" "/PIC/$f" "$fixtures/pictures/$f" 199302041000
    done
}

out=$(dirname "$0")
make_utils "$out/1-utils.img"
make_letters "$out/2-letters.img"
make_blank "$out/3-blank.img"
make_archives "$out/4-archives.img"
