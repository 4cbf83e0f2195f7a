object HanWin: THanWin
  Left = 56
  Top = 115
  BorderIcons = [biSystemMenu, biMinimize]
  BorderStyle = bsSingle
  Caption = '한글 테스트'
  ClientHeight = 422
  ClientWidth = 613
  Font.Charset = HANGEUL_CHARSET
  Font.Color = clBlack
  Font.Height = -16
  Font.Name = '굴림체'
  Font.Style = []
  KeyPreview = True
  OnClose = FormClose
  OnKeyPress = FormKeyPress
  OnResize = FormResize
  OnShow = FormShow
  PixelsPerInch = 96
  TextHeight = 16
  object HanImage: TImage
    Left = 0
    Top = 0
    Width = 613
    Height = 421
  end
  object ScrollTime: TTimer
    Enabled = False
    Interval = 1
    OnTimer = ScrollTimeTimer
    Left = 124
    Top = 132
  end
end
