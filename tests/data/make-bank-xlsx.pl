#!/usr/bin/perl
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes a bank-style .xlsx from tab-separated lines on standard input, as
# office suites and banks' exports hold them: the figures as numbers in a
# money format, the due dates as dates in a date format, the rest as shared
# strings; a second sheet after the schedule. Made the tests'
# bank-schedule.xlsx (from the dated LPR loan of the 对账 tests); needs
# Debian's libexcel-writer-xlsx-perl, which the tests do not.
use strict;
use warnings;
use utf8;
use open qw(:std :encoding(UTF-8));
use Excel::Writer::XLSX;

my $book = Excel::Writer::XLSX->new($ARGV[0]) or die "cannot write $ARGV[0]";
my $sheet = $book->add_worksheet('还款计划');
my $money = $book->add_format(num_format => '#,##0.00');
my $date = $book->add_format(num_format => 'yyyy"年"m"月"d"日"');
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
        } elsif ($plain =~ /^(\d{4})-(\d\d)-(\d\d)$/) {
            $sheet->write_date_time($row, $col, "$1-$2-$3T", $date);
        } else {
            $sheet->write_string($row, $col, $cells[$col]);
        }
    }
    $row++;
}
$book->add_worksheet('说明')->write_string(0, 0, '本表仅供参考');
$book->close();
