#!/usr/bin/perl
# SPDX-License-Identifier: GPL-3.0-or-later
# make-ico.pl OUT.ico IN.png...: a Windows icon holding the PNG images as
# they are (Windows reads PNG entries of any size).
use strict;
use warnings;

my ($out, @pngs) = @ARGV;
die "usage: make-ico.pl OUT.ico IN.png...\n" unless $out && @pngs;
my @images;
for my $png (@pngs) {
  open(my $in, '<:raw', $png) or die "$png: $!\n";
  local $/;
  my $data = <$in>;
  die "$png: not a PNG\n" unless substr($data, 0, 8) eq "\x89PNG\r\n\x1a\n";
  my ($width, $height) = unpack('NN', substr($data, 16, 8));
  push @images, [$width, $height, $data];
}
my $offset = 6 + 16 * @images;
my $directory = pack('vvv', 0, 1, scalar @images);
for my $image (@images) {
  my ($width, $height, $data) = @$image;
  # 256 pixels is written as 0.
  $directory .= pack('CCCCvvVV', $width % 256, $height % 256, 0, 0, 1, 32, length $data, $offset);
  $offset += length $data;
}
open(my $ico, '>:raw', "$out.part") or die "$out: $!\n";
print $ico $directory, map { $_->[2] } @images;
close($ico) or die "$out: $!\n";
rename("$out.part", $out) or die "$out: $!\n";
