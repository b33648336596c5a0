object Form1: TForm1
  Left = 213
  Top = 107
  BorderStyle = bsNone
  Caption = '危険'
  ClientHeight = 622
  ClientWidth = 839
  Color = clBlack
  Font.Charset = SHIFTJIS_CHARSET
  Font.Color = clWindowText
  Font.Height = -12
  Font.Name = 'ＭＳ Ｐゴシック'
  Font.Style = []
  Icon.Resource = 'MAINICON'
  Position = poDefault
  WindowState = wsMaximized
  AlphaBlend = True
  AlphaBlendValue = 200
  PixelsPerInch = 96
  TextHeight = 12
  object Image1: TImage
    Left = 496
    Top = 232
    Width = 41
    Height = 41
    Picture.Resource = 'SKULL'
    Transparent = True
  end
  object Label1: TLabel
    Left = 352
    Top = 608
    Width = 340
    Height = 24
    Caption = '注意！　強制終了は出来ません。'
    Font.Charset = SHIFTJIS_CHARSET
    Font.Color = clFuchsia
    Font.Height = -24
    Font.Name = 'ＭＳ Ｐゴシック'
    Font.Style = []
    ParentFont = False
  end
  object Label2: TLabel
    Left = 192
    Top = 456
    Width = 684
    Height = 24
    Caption = '大至急終了しないと、ハードディスクが逝っちゃうかもしれませんよ！'
    Font.Charset = SHIFTJIS_CHARSET
    Font.Color = clLime
    Font.Height = -24
    Font.Name = 'ＭＳ Ｐゴシック'
    Font.Style = []
    ParentFont = False
  end
  object Label3: TLabel
    Left = 464
    Top = 392
    Width = 96
    Height = 24
    Caption = '危険！！'
    Color = clBlack
    Font.Charset = SHIFTJIS_CHARSET
    Font.Color = clRed
    Font.Height = -24
    Font.Name = 'ＭＳ Ｐゴシック'
    Font.Style = []
    ParentColor = False
    ParentFont = False
  end
  object Label4: TLabel
    Left = 424
    Top = 112
    Width = 192
    Height = 24
    Caption = 'がはははは！！！'
    Color = clBlack
    Font.Charset = SHIFTJIS_CHARSET
    Font.Color = clLime
    Font.Height = -24
    Font.Name = 'ＭＳ Ｐゴシック'
    Font.Style = []
    ParentColor = False
    ParentFont = False
  end
  object Label5: TLabel
    Left = 558
    Top = 652
    Width = 24
    Height = 24
    Caption = '30'
    Font.Charset = SHIFTJIS_CHARSET
    Font.Color = clRed
    Font.Height = -24
    Font.Name = '$ＪＳゴシック'
    Font.Style = []
    ParentFont = False
  end
  object Label6: TLabel
    Left = 387
    Top = 656
    Width = 127
    Height = 19
    Caption = '崩壊まで　あと'
    Font.Charset = SHIFTJIS_CHARSET
    Font.Color = clRed
    Font.Height = -19
    Font.Name = 'ＪＳＰゴシック'
    Font.Style = []
    ParentFont = False
  end
  object Label7: TLabel
    Left = 620
    Top = 655
    Width = 19
    Height = 19
    Caption = '秒'
    Font.Charset = SHIFTJIS_CHARSET
    Font.Color = clRed
    Font.Height = -19
    Font.Name = 'ＪＳＰゴシック'
    Font.Style = []
    ParentFont = False
  end
  object Timer1: TTimer
    OnTimer = Timer1Timer
    Left = 104
    Top = 56
  end
end
