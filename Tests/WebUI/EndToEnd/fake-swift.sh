#!/bin/sh
# Stands in for /usr/bin/swift running the pasteboard script: "$1" is the script, "$2" the PNG to write. The
# pasteboard holds a 1x1 image; its Base64 text is printed as the script prints it.
Image=iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==
printf '%s' "$Image" | base64 -d > "$2" && printf '%s\n' "$Image"
