#!/usr/bin/perl
# Watches a page play in Firefox ESR, headless, driven through its Marionette port: the browser's
# own screenshot of the page (what it has painted, animations included) every fifth of a second.
# Saves them as DIRECTORY/shot-NN.png and prints, a line each, the second it was asked for.
# Usage: firefox_shots.pl PAGE-URL DIRECTORY SECONDS WIDTH HEIGHT
use strict;
use warnings;
use Firefox::Marionette ();
use Time::HiRes qw(time sleep);

my ($url, $dir, $seconds, $width, $height) = @ARGV;
die "usage: $0 PAGE-URL DIRECTORY SECONDS WIDTH HEIGHT\n" unless defined $height;
# A screenshot on a busy machine can take longer than a fifth of a second; then the next is
# taken at once rather than in a burst to catch up.
my $every = 0.2;

my $firefox = Firefox::Marionette->new(binary => 'firefox-esr', width => $width,
  height => $height);
$firefox->go($url);
# The clock starts when the page has loaded, as the image's animation does.
my $start = time;
for (my $n = 0; (my $at = time - $start) < $seconds; ++$n) {
  my $png = $firefox->selfie(raw => 1);
  open my $out, '>:raw', sprintf('%s/shot-%02d.png', $dir, $n) or die "$dir: $!\n";
  print $out $png;
  close $out or die "$dir: $!\n";
  printf "%.2f\n", $at;
  my $next = $start + ($n + 1) * $every;
  sleep($next - time) if $next > time;
}
$firefox->quit;
