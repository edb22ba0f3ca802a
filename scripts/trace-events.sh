#!/usr/bin/env bash
# The trace's event names: those the code emits (engine::trace::emit under Classes/, engine/,
# host/, devserver/ and tools/) against those docs/trace.md lists on its "Events:" lines.
#
#   trace-events.sh list   [--where] [ROOT]   the names the code emits, one a line (--where: with
#                                             the files and lines that emit each)
#   trace-events.sh check  FILE [ROOT]        fails (status 1) when the code emits a name FILE does
#                                             not list, or FILE lists one the code no longer emits,
#                                             printing each
#   trace-events.sh update FILE [ROOT]        rewrites FILE: a name no longer emitted leaves its
#                                             line, a new one joins the group that holds every
#                                             name sharing its leading words, else the "Unsorted"
#                                             group (made at the end when missing), from which it
#                                             is moved by hand to its own
#
# ROOT is the source tree (default: the one holding this script). An event name is read from the
# call's first argument: a string literal (or the literals of a choice, a ? "x" : "y"), or a name
# the enclosing function or lambda takes as a parameter, or a local variable set from literals,
# whose values are the literals its callers pass. A name the script cannot read this way (built
# at run time) fails every mode with its file and line (status 2), so that no event escapes the
# list: write the name as a literal at the call.
set -uo pipefail

mode=${1:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
usage() {
    echo "usage: trace-events.sh list [--where] [ROOT] | check FILE [ROOT] | update FILE [ROOT]" >&2
    exit 2
}
where=0
file=""
case $mode in
    list)
        shift
        if [[ ${1:-} == --where ]]; then where=1; shift; fi
        [[ $# -le 1 ]] || usage
        root=${1:-$here/..} ;;
    check|update)
        [[ $# -ge 2 && $# -le 3 ]] || usage
        file=$2
        root=${3:-$here/..}
        [[ -f $file ]] || { echo "trace-events.sh: no file $file" >&2; exit 2; } ;;
    *) usage ;;
esac
command -v perl >/dev/null || { echo "trace-events.sh: perl is needed" >&2; exit 2; }

cd "$root" || exit 2
mapfile -t sources < <(find Classes engine host devserver tools -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.cc' -o -name '*.hpp' \) 2>/dev/null | LC_ALL=C sort)
[[ ${#sources[@]} -gt 0 ]] || { echo "trace-events.sh: no sources below $root" >&2; exit 2; }

# Prints "name file:line ..." for every name emitted; exits 2 on a name it cannot read.
read -r -d '' extract <<'PERL'
use strict; use warnings;
my (%clean, %code, %names, @unread);

# Comments become spaces (line feeds kept, so line numbers hold); string and character literals
# stay as they are.
sub strip {
    my ($s) = @_;
    $s =~ s{ ("(?:[^"\\\n]|\\.)*") | ('(?:[^'\\\n]|\\.)*') | (//[^\n]*) | (/\*.*?\*/) }
           { defined $1 ? $1 : defined $2 ? $2 : do { my $c = defined $3 ? $3 : $4; $c =~ s/[^\n]/ /g; $c } }gsex;
    return $s;
}

# The arguments of the call whose "(" is at $pos, split at its own commas: [text, offset] each.
sub args_at {
    my ($s, $pos) = @_;
    my ($depth, $start, @out) = (0, $pos + 1);
    for (my $i = $pos; $i < length $s; $i++) {
        my $c = substr($s, $i, 1);
        if ($c eq '"' || $c eq "'") {
            my $j = $i + 1;
            $j += substr($s, $j, 1) eq '\\' ? 2 : 1 while $j < length $s && substr($s, $j, 1) ne $c;
            $i = $j;
        } elsif ($c =~ /[(\[{]/) {
            $depth++;
        } elsif ($c =~ /[)\]}]/) {
            $depth--;
            if ($depth == 0) { push @out, [substr($s, $start, $i - $start), $start]; return @out }
        } elsif ($c eq ',' && $depth == 1) {
            push @out, [substr($s, $start, $i - $start), $start];
            $start = $i + 1;
        }
    }
    return @out;
}

# The same text with the insides of the literals blanked (same length), to look for calls in.
sub code_of {
    my ($s) = @_;
    $s =~ s{("(?:[^"\\\n]|\\.)*"|'(?:[^'\\\n]|\\.)*')}{my $l = $1; substr($l, 1, -1) =~ s/./ /gs; $l}ge;
    return $s;
}

sub line_of { my ($s, $pos) = @_; return 1 + (substr($s, 0, $pos) =~ tr/\n//) }

# The literals of an argument when it is made of literals alone (one, or a choice between them);
# empty otherwise.
sub literal_names {
    my ($arg) = @_;
    my @l = $arg =~ /"((?:[^"\\]|\\.)*)"/g;
    (my $rest = $arg) =~ s/"(?:[^"\\]|\\.)*"//g;
    return () if !@l || $rest =~ /\+/;
    # A choice must choose between literals only (cond ? "a" : "b").
    return () if $rest =~ /\?/ && $rest !~ /\?\s*:\s*$/;
    return @l;
}

# The names an identifier given as the event name stands for (see the header); empty when any
# of them cannot be read.
sub resolve {
    my ($f, $pos, $arg, $depth) = @_;
    return () if $depth > 3 || $arg !~ /^\s*(\w+)\s*$/;
    my $id = $1;
    my $before = substr($code{$f}, 0, $pos);
    my ($func, $index, $body);
    # The nearest function or lambda header before the call that takes $id as a parameter.
    while ($before =~ /(\w+)\s*(?:=\s*\[[^\]]*\]\s*)?\(([^()]*)\)[^;{}()]*\{/g) {
        my ($name, $params, $end) = ($1, $2, pos($before));
        my @p = split /,/, $params;
        for my $k (0 .. $#p) {
            ($func, $index, $body) = ($name, $k, $end) if $p[$k] =~ /\b\Q$id\E\s*(?:=[^,]*)?$/ && $p[$k] =~ /\w\W+\Q$id\E/;
        }
    }
    # A local variable set from literals after the header (or anywhere before, outside one).
    my $scope = defined $body ? substr($clean{$f}, $body, $pos - $body) : substr($clean{$f}, 0, $pos);
    if ($scope =~ /.*\b\Q$id\E\s*(?:\[\s*\])?\s*=\s*([^;]*);/s) {
        my @l = literal_names($1);
        return @l if @l;
        return () unless defined $body;
    }
    return () unless defined $func;
    my (@out, $calls);
    # Callers in the same file first (a helper of that file); a function no caller in its own
    # file uses is looked for in all the others.
    for my $g ($f, grep { $_ ne $f } sort keys %clean) {
        last if $calls;
        my ($s, $c) = ($clean{$g}, $code{$g});
        while ($c =~ /(?<![\w.>:])\Q$func\E\s*\(/g) {
            my $open = pos($c) - 1;
            my @a = args_at($s, $open);
            next unless defined $a[$index];
            my $given = $a[$index][0];
            next if $given =~ /^\s*(?:const\s+)?(?:char|std::string|std::string_view|auto)\b/;  # its own header
            $calls++;
            my @l = literal_names($given);
            @l = resolve($g, $open, $given, $depth + 1) unless @l;
            return () unless @l;
            push @out, @l;
        }
    }
    return @out;
}

for my $f (@ARGV) {
    open my $in, '<', $f or die "$f: $!";
    local $/;
    $clean{$f} = strip(<$in>);
    $code{$f} = code_of($clean{$f});
    close $in;
}
for my $f (sort keys %clean) {
    my ($s, $c) = ($clean{$f}, $code{$f});
    while ($c =~ /\btrace::emit\s*\(/g) {
        my $open = pos($c) - 1;
        my @a = args_at($s, $open);
        my $where = "$f:" . line_of($s, $open);
        my $first = @a ? $a[0][0] : "";
        my @found = literal_names($first);
        @found = resolve($f, $open, $first, 0) unless @found;
        if (!@found) { (my $shown = $first) =~ s/\s+/ /g; push @unread, "$where: $shown"; next }
        for my $n (@found) {
            if ($n !~ /^[a-z][a-z0-9_]*$/) { push @unread, "$where: \"$n\" is not a name of lower-case letters, digits and _"; next }
            $names{$n} .= " $where";
        }
    }
}
if (@unread) {
    print STDERR "trace-events.sh: an event name that is not a literal the script can read (write it as one):\n";
    print STDERR "  $_\n" for @unread;
    exit 2;
}
print "$_$names{$_}\n" for sort keys %names;
PERL

emitted=$(perl -e "$extract" "${sources[@]}") || exit 2

if [[ $mode == list ]]; then
    if [[ $where == 1 ]]; then echo "$emitted"; else cut -d' ' -f1 <<<"$emitted"; fi
    exit 0
fi

cd - >/dev/null || exit 2

# The names FILE lists: the `name` spans on its lines starting "Events:".
listed() { grep -E '^Events:' "$file" | grep -oE '`[a-z][a-z0-9_]*`' | tr -d '`' | LC_ALL=C sort; }

names=$(cut -d' ' -f1 <<<"$emitted" | LC_ALL=C sort -u)
missing=$(LC_ALL=C comm -23 <(echo "$names") <(listed | LC_ALL=C sort -u) | sed '/^$/d')
stale=$(LC_ALL=C comm -13 <(echo "$names") <(listed | LC_ALL=C sort -u) | sed '/^$/d')
twice=$(listed | uniq -d)

if [[ $mode == check ]]; then
    status=0
    if [[ -n $missing ]]; then
        echo "emitted by the code but not listed in $file:"
        while read -r n; do echo "  $n  ($(grep -E "^$n " <<<"$emitted" | cut -d' ' -f2- ))"; done <<<"$missing"
        status=1
    fi
    if [[ -n $stale ]]; then
        echo "listed in $file but no longer emitted:"
        sed 's/^/  /' <<<"$stale"
        status=1
    fi
    if [[ -n $twice ]]; then
        echo "listed twice in $file:"
        sed 's/^/  /' <<<"$twice"
        status=1
    fi
    if [[ $status != 0 ]]; then
        echo "to bring the list up to date: bash scripts/trace-events.sh update $file (it prints where each new name went)"
    else
        echo "$file lists the $(wc -l <<<"$names" | tr -d ' ') event names the code emits"
    fi
    exit $status
fi

# update: drop the stale names from their lines, then add each missing one to the group that
# already holds every listed name sharing its longest leading words ("start_info" joins the group
# of "start_ready" when all "start_..." names are there), else to "Unsorted". Prints each move.
tmp=$(mktemp) || exit 2
trap 'rm -f "$tmp"' EXIT
MISSING="$missing" STALE="$stale" perl -e '
    my %stale = map { $_ => 1 } grep { length } split /\n/, $ENV{STALE};
    my @missing = grep { length } split /\n/, $ENV{MISSING};
    my @lines = map { chomp; $_ } <STDIN>;
    # The groups: the heading above each "Events:" line, and the names each holds.
    my ($heading, %groupOf, @eventLines, %titleOf);
    for my $i (0 .. $#lines) {
        $heading = $lines[$i] if $lines[$i] =~ /^#+\s/;
        next unless $lines[$i] =~ /^Events:/;
        push @eventLines, $i;
        (my $title = $heading // "") =~ s/^#+\s+//;
        $titleOf{$i} = $title;
        $groupOf{$_} = $i for grep { !$stale{$_} } $lines[$i] =~ /`([a-z][a-z0-9_]*)`/g;
    }
    my ($unsortedLine) = grep { $titleOf{$_} =~ /^Unsorted\s*$/ } @eventLines;
    my %added;
    for my $name (@missing) {
        my @words = split /_/, $name;
        my $home;
        for (my $n = $#words; $n >= 1 && !defined $home; $n--) {
            my $prefix = join("_", @words[0 .. $n - 1]) . "_";
            my %groups = map { $groupOf{$_} => 1 } grep { index($_, $prefix) == 0 || $_ eq substr($prefix, 0, -1) } keys %groupOf;
            my @held = grep { !defined $unsortedLine || $_ != $unsortedLine } keys %groups;
            last if @held > 1;
            $home = $held[0] if @held == 1 && keys %groups == 1;
        }
        push @{ $added{$home // "unsorted"} }, $name;
        print STDERR "  $name -> " . (defined $home ? $titleOf{$home} : "Unsorted") . "\n";
    }
    for my $i (@eventLines) {
        my @n = grep { !$stale{$_} } $lines[$i] =~ /`([a-z][a-z0-9_]*)`/g;
        push @n, @{ $added{$i} // [] };
        if (defined $unsortedLine && $i == $unsortedLine) {
            my %seen;
            @n = sort grep { !$seen{$_}++ } @n, @{ $added{unsorted} // [] };
        }
        $lines[$i] = "Events: " . join(" ", map { "`$_`" } @n);
    }
    if (!defined $unsortedLine && $added{unsorted}) {
        pop @lines while @lines && $lines[-1] eq "";
        push @lines, "", "### Unsorted", "",
            "New to the code since the groups above were sorted; each belongs in one of them.", "",
            "Events: " . join(" ", map { "`$_`" } sort @{ $added{unsorted} });
    }
    print "$_\n" for @lines;
' <"$file" >"$tmp" 2>"$tmp.moves" || { rm -f "$tmp.moves"; exit 2; }
cat "$tmp" >"$file"
[[ -z $stale ]] || { echo "removed from $file (no longer emitted):"; sed 's/^/  /' <<<"$stale"; }
[[ -z $missing ]] || { echo "added to $file (check each new name's group; move those in \"Unsorted\" to theirs):"; cat "$tmp.moves"; }
rm -f "$tmp.moves"
[[ -n $stale || -n $missing ]] || echo "$file already lists every event name the code emits"
