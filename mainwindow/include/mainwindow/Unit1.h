// SPDX-License-Identifier: MIT
#pragma once

#include <array>

#include "conversion/conversions.h"
#include "mainwindow/vcl.h"

// The program's one window: ten fields in five groups, each group with its convert button.
class TForm1 : public vcl::TForm {
public:
    // Builds the controls and binds the handlers, but does not place the window: that waits for
    // FormCreate, called through OnCreate.
    TForm1();

    vcl::TLabel* Label1;
    vcl::TLabel* Label2;
    vcl::TGroupBox* GroupBox1;
    vcl::TButton* Button1;
    vcl::TEdit* Edit2;
    vcl::TEdit* Edit1;
    vcl::TGroupBox* GroupBox2;
    vcl::TLabel* Label3;
    vcl::TLabel* Label4;
    vcl::TButton* Button2;
    // The low byte, 低位; the high byte is in Edit4.
    vcl::TEdit* Edit3;
    vcl::TEdit* Edit4;
    vcl::TGroupBox* GroupBox3;
    vcl::TLabel* Label5;
    vcl::TButton* Button3;
    vcl::TEdit* Edit6;
    vcl::TGroupBox* GroupBox4;
    vcl::TLabel* Label6;
    vcl::TLabel* Label7;
    vcl::TButton* Button4;
    // The base 26 letters; the decimal number is in Edit7.
    vcl::TEdit* Edit5;
    vcl::TEdit* Edit7;
    vcl::TGroupBox* GroupBox5;
    vcl::TButton* Button5;
    vcl::TEdit* Edit8;
    vcl::TEdit* Edit9;
    vcl::TEdit* Edit10;
    vcl::TPanel* Panel1;
    vcl::TLabel* Label8;
    vcl::TLabel* Label9;
    vcl::TButton* Button6;

    // The ten edit fields, in the order of quwei::Field.
    std::array<vcl::TEdit*, quwei::kFieldCount> Edits() const;

    // Runs through OnShow and puts the focus in Edit6, whatever the tab order says.
    void FormShow();
    void FormCreate();
    void Button4Click();
    void Button6Click();
    void Button5Click();
    void Button1Click();
    void Button2Click();
    void Button3Click();

private:
    class EditFields;
    // Runs one conversion over the edit fields and, if it filled them, renews the facts attached
    // to Edit6; each button's handler passes its own conversion.
    void Convert(quwei::Outcome (*conversion)(quwei::FieldSet&));
};

extern TForm1* Form1;
