#!/usr/bin/env bash
# Renders our artwork from the SVG sources in svg/ with ImageMagick (its own SVG renderer) into the skins' icon
# folders and the program icon. The rendered files are committed; the build does not run this.
#   resources/art/make-art.sh
# The sources are drawn in the light skin's colours; the dark skin gets the same drawings with the colours swapped
# (dark glyphs become light ones, the accents lighter, marks on the badges dark).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
resources=$(dirname "$here")
skins="$resources/skins/SKINS"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

icons=(icon_menu_internet icon_menu_settings icon_menu_help icon_sub_back vdrive_mount vdrive_unmount
       vdrive_disc-to-iso)
ico_sizes=(16 24 32 48 64 96)

# render SVG SIZE OUT [HEIGHT]: draws at four times the size and scales down, for smooth edges at every size.
render() {
    local svg=$1 width=$2 out=$3 height=${4:-$2}
    local density=$((96 * 4 * width / $(sed -n 's/.*<svg[^>]* width="\([0-9]*\)".*/\1/p' "$svg" | head -1)))
    convert -background none -density "$density" "$svg" -resize "${width}x${height}!" -strip \
        -define png:exclude-chunk=date,time "png32:$out"
}

# make_ico SVG OUT SIZE...: one 32-bit entry per size.
make_ico() {
    local svg=$1 out=$2 size parts=()
    shift 2
    for size in "$@"; do
        render "$svg" "$size" "$work/ico-$size.png"
        parts+=("$work/ico-$size.png")
    done
    convert "${parts[@]}" "$out"
    rm -f "${parts[@]}"
}

recolour() {  # recolour SKIN IN OUT
    if [ "$1" = light ]; then
        cp "$2" "$3"
    else
        sed -e 's/#1B1B1B/#F3F3F3/g' -e 's/#0067C0/#4CC2FF/g' -e 's/#C42B1C/#FF99A4/g' -e 's/#FFFFFF/#0B1A26/g' \
            "$2" > "$3"
    fi
}

for skin in light dark; do
    if [ $skin = light ]; then dir="$skins/Windows 11 Light/icons"; else dir="$skins/Windows 11 Dark/icons"; fi
    mkdir -p "$dir"
    for name in "${icons[@]}"; do
        recolour $skin "$here/svg/$name.svg" "$work/$name.svg"
        make_ico "$work/$name.svg" "$dir/$name.ico" "${ico_sizes[@]}"
        # The 48-pixel picture of the back button has no size in its name.
        if [ "$name" = icon_sub_back ]; then small="$dir/$name.png"; else small="$dir/${name}_48.png"; fi
        render "$work/$name.svg" 48 "$small"
        render "$work/$name.svg" 96 "$dir/${name}_96.png"
    done
    # The Start buttons' glyph sits on the buttons' own colour (the skin's StartButtBack): white on the light
    # skin's deep blue, dark on the dark skin's light blue, like the buttons' text.
    recolour $skin "$here/svg/icon_go.svg" "$work/icon_go.svg"
    make_ico "$work/icon_go.svg" "$dir/icon_go.ico" 16 32 48 64
    convert -size 48x48 xc:none -strip -define png:exclude-chunk=date,time "png32:$dir/blank.png"
    recolour $skin "$here/svg/cv-virtualdrive.svg" "$work/logo.svg"
    render "$work/logo.svg" 240 "$dir/cv-virtualdrive.png" 56
done

make_ico "$here/svg/app.svg" "$resources/app.ico" 16 24 32 48 256
echo "make-art: done"
