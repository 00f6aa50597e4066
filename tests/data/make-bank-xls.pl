#!/usr/bin/perl
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes a bank-style .xls from tab-separated lines on standard input: the
# figures as numbers, as banks' exports hold them, the rest as text, an
# empty cell as an empty string. Made the tests' bank-schedule.xls (from
# the dated LPR loan of the 对账 tests) and bank-schedule-blanks.xls (the
# same with an empty 备注 column after the date, which freexl refuses);
# needs Debian's libspreadsheet-writeexcel-perl, which the tests do not.
use strict;
use warnings;
use utf8;
use open qw(:std :encoding(UTF-8));
use Spreadsheet::WriteExcel;

my $book = Spreadsheet::WriteExcel->new($ARGV[0]) or die "cannot write $ARGV[0]";
my $sheet = $book->add_worksheet('还款计划');
my $money = $book->add_format(num_format => '#,##0.00');
my $row = 0;
while (my $line = <STDIN>) {
    chomp $line;
    my @cells = split /\t/, $line;
    for my $col (0 .. $#cells) {
        (my $plain = $cells[$col]) =~ s/,//g;
        if ($plain =~ /^-?\d+\.\d\d$/) {
            $sheet->write_number($row, $col, $plain, $money);
        } elsif ($plain =~ /^\d+$/) {
            $sheet->write_number($row, $col, $plain);
        } else {
            $sheet->write_string($row, $col, $cells[$col]);
        }
    }
    $row++;
}
$book->close();
