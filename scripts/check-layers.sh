#!/usr/bin/env bash
# Fails when a source file includes a header of a layer it must not see. The layers, lowest first:
#   engine/                       the engine stand-in: its own headers only
#   Classes/platform, network     services: never the game (game/, manager/, uicontrol/) nor the
#                                 files that assemble it (scripts/layers-assembling.txt), except
#                                 those files themselves
#   Classes/chat                  the chat client: the engine and the services (platform, network)
#                                 only, never the UI framework or the game; its wire format
#                                 (chat/ChatWire.h and .cpp) includes the standard library only
#   Classes/manager, uicontrol    the UI: never the game (it reaches the game through
#                                 manager/UiGameEnv.h, which the game implements)
#   Classes/game                  the game (its battle core's rules are its library's: see
#                                 Classes/CMakeLists.txt)
#   devserver/                    test peers: never the game; of the chat client only its wire
#                                 format (chat/ChatWire.h), which both sides speak
#   tests/engine*/                the engine's tests: the engine only
# Usage: check-layers.sh [SOURCE_DIR]; prints one line per crossing and exits 1 when there is one.
set -u
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root" || exit 2

# The files where the game is assembled: they alone of platform and network code include game code
# or each other (scripts/layers-assembling.txt, which the build reads too).
assembling_names=$(grep -vE '^[[:space:]]*(#|$)' scripts/layers-assembling.txt | paste -sd '|')
assembling="^Classes/platform/(${assembling_names})\\.(h|cpp)$"
assembling_header="^platform/(${assembling_names})\\.h$"

crossings=0
report() {
  echo "layering: $1:$2 includes \"$3\": $4"
  crossings=$((crossings + 1))
}

# Every include of every C++ file under the given folders, as "file<TAB>line<TAB>header".
includes() {
  find "$@" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' \) -print0 2>/dev/null |
    xargs -0 -r grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"][^>"]+[>"]' |
    sed -E 's/^([^:]+):([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^>"]+)[>"].*/\1\t\2\t\3/'
}

# Headers of our own layers are named by their first folder.
game_header='^(game|manager|uicontrol)/'
own_header='^(engine|game|manager|uicontrol|platform|network|chat|host|devserver|tools|Classes)/'
chat_wire='^chat/ChatWire\.h$'

while IFS=$'\t' read -r file line header; do
  case "$file" in
    engine/*)
      if [[ $header =~ $own_header && ! $header =~ ^engine/ ]]; then
        report "$file" "$line" "$header" "the engine includes only engine headers"
      fi
      ;;
    Classes/platform/* | Classes/network/*)
      if [[ $header =~ $game_header && ! $file =~ $assembling ]]; then
        report "$file" "$line" "$header" "platform and network code reaches the game through PlatformEnv; only the assembling files include game code"
      fi
      if [[ $header =~ $assembling_header && ! $file =~ $assembling ]]; then
        report "$file" "$line" "$header" "the assembling files are the game's; only they include each other"
      fi
      ;;
    Classes/chat/ChatWire.h | Classes/chat/ChatWire.cpp)
      if [[ $header =~ $own_header && ! $header =~ $chat_wire ]]; then
        report "$file" "$line" "$header" "the chat's wire format is shared with the development servers: standard headers only"
      fi
      ;;
    Classes/chat/*)
      if [[ $header =~ $own_header && ! $header =~ ^(engine|platform|network|chat)/ ]]; then
        report "$file" "$line" "$header" "the chat client sees the engine and the services only, never the UI framework or the game"
      fi
      ;;
    Classes/manager/* | Classes/uicontrol/*)
      if [[ $header =~ ^game/ ]]; then
        report "$file" "$line" "$header" "the UI reaches the game only through UiGameEnv; the game includes the UI"
      fi
      ;;
    devserver/*)
      if [[ $header =~ $game_header || $header =~ ^(platform|network|host)/ ]]; then
        report "$file" "$line" "$header" "the development servers do not include the game"
      elif [[ $header =~ ^chat/ && ! $header =~ $chat_wire ]]; then
        report "$file" "$line" "$header" "the development servers see only the chat's wire format (chat/ChatWire.h)"
      fi
      ;;
    tests/engine*/*)
      if [[ $header =~ $own_header && ! $header =~ ^engine/ ]]; then
        report "$file" "$line" "$header" "the engine's tests see only the engine"
      fi
      ;;
  esac
done < <(includes engine Classes devserver tests)

if [ "$crossings" -gt 0 ]; then
  echo "layering: ${crossings} include(s) cross a layer the wrong way"
  exit 1
fi
echo "layering: no include crosses a layer the wrong way"
