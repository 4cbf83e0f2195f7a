// hanbitmap::Typing as a C++ program uses it: whole sessions, key by key with
// the preedit, and the three layouts.
#include <gtest/gtest.h>

#include <hanbitmap/typing.hpp>

namespace {

TEST(Typing, SessionsKeysAndLayouts) {
  EXPECT_EQ(hanbitmap::Typing().type("dkssudgktpdy"), "안녕하세요");
  EXPECT_EQ(hanbitmap::Typing().type("ekfrl gks\b\b\b\bk"), "달기ㅏ");
  EXPECT_EQ(hanbitmap::Typing(hanbitmap::Keyboard::three_set_final).type("jfshea"), "안녕");
  EXPECT_EQ(hanbitmap::Typing(hanbitmap::Keyboard::three_set_390).type("kfV"), "갏");

  hanbitmap::Typing typing;
  EXPECT_EQ(typing.key('r'), "");
  EXPECT_EQ(typing.key('k'), "");
  EXPECT_EQ(typing.preedit(), "가");
  EXPECT_EQ(typing.key('.'), "가.");
  EXPECT_FALSE(typing.backspace());
  EXPECT_EQ(typing.key('g'), "");
  EXPECT_TRUE(typing.backspace());
  EXPECT_EQ(typing.flush(), "");
}

}  // namespace
