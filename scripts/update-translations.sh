#!/usr/bin/env bash
# Brings every language's string table in line with the template after the
# game's texts changed: new texts come in untranslated (they show in English
# until translated), translations of changed texts are marked fuzzy (not
# used until checked), texts the game no longer shows are kept as obsolete.
# Then checks each file as the GNU tools read it.
set -euo pipefail
cd "$(dirname "$0")/../assets/i18n"
for po in *.po; do
  msgmerge --quiet --update --backup=none --no-wrap "$po" houndline.pot
  msgfmt --check --statistics -o /dev/null "$po"
done
