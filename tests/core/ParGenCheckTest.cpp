/*
 * Checks checkParGen, which validates the general parameters. It returns the first failing rule as
 * a message number with a suffix, or no value when all pass. Each case starts from default
 * ParGenParameters, which pass, and edits them through a lambda; runCases runs the cases in turn
 * under SCOPED_TRACE. The expected numbers give one message per address part and fix the order of
 * the checks.
 */
#include <functional>

#include <gtest/gtest.h>

#include "core/parameters/ParGenCheck.h"
#include "core/shell/MessageList.h"

namespace quillon {
namespace {

using Edit = std::function<void(ParGenParameters&)>;

struct Case {
  const char* what;
  Edit edit;
  int message;  // 0: accepted
};

void runCases(std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ParGenParameters p;
    c.edit(p);
    const auto failure = checkParGen(p);
    if (c.message == 0) {
      // The streamed text is evaluated only when the expectation fails, that is when failure holds
      // a value, so the dereference happens only then.
      EXPECT_FALSE(failure.has_value()) << failure->message;
    } else {
      // ASSERT leaves runCases on failure, so the next line never dereferences an empty optional;
      // the remaining cases of the list are then skipped.
      ASSERT_TRUE(failure.has_value());
      EXPECT_EQ(failure->message, c.message);
    }
  }
}

TEST(ParGenCheck, DefaultsPass) {
  EXPECT_FALSE(checkParGen(ParGenParameters{}).has_value());
}

TEST(ParGenCheck, DnsIsCheckedOnlyWhenEnabled) {
  // DNS parts are checked only while Eth_Conn_Enable_DNS is exactly 1. Primary part n gives 1050+n
  // and secondary part n gives 1054+n, as 1051, 1054, 1055 and 1058 show.
  runCases({
      {"off: 300 accepted", [](auto& p) { p.Eth_Conn_Primary_DNS[0] = "300"; }, 0},
      {"off: text accepted", [](auto& p) { p.Eth_Conn_Secondary_DNS[3] = "x"; }, 0},
      {"on: primary 1",
       [](auto& p) {
         p.Eth_Conn_Enable_DNS = "1";
         p.Eth_Conn_Primary_DNS[0] = "300";
       },
       1051},
      {"on: primary 4 not a number",
       [](auto& p) {
         p.Eth_Conn_Enable_DNS = "1";
         p.Eth_Conn_Primary_DNS[3] = "abc";
       },
       1054},
      {"on: secondary 1 negative",
       [](auto& p) {
         p.Eth_Conn_Enable_DNS = "1";
         p.Eth_Conn_Secondary_DNS[0] = "-1";
       },
       1055},
      {"on: secondary 4 empty",
       [](auto& p) {
         p.Eth_Conn_Enable_DNS = "1";
         p.Eth_Conn_Secondary_DNS[3] = "";
       },
       1058},
      {"on: limits 0 and 255 and hexadecimal",
       [](auto& p) {
         p.Eth_Conn_Enable_DNS = "1";
         // 0 and 255 are both allowed, $FF counts as a number and a leading blank is accepted.
         p.Eth_Conn_Primary_DNS = {"0", "255", "$FF", " 1"};
       },
       0},
      {"\" 1\" does not enable",
       [](auto& p) {
         p.Eth_Conn_Enable_DNS = " 1";
         p.Eth_Conn_Primary_DNS[0] = "300";
       },
       0},
  });
}

TEST(ParGenCheck, AddressPartsAndGatewayOnlyWhenTicked) {
  // IP part n gives 1255+n and mask part n gives 1259+n. Out-of-range, fractional, empty and
  // negative texts all fail.
  runCases({
      {"IP 1", [](auto& p) { p.PROFINET_IP[0] = "256"; }, 1256},
      {"IP 4", [](auto& p) { p.PROFINET_IP[3] = "1.5"; }, 1259},
      {"mask 1", [](auto& p) { p.PROFINET_SM[0] = ""; }, 1260},
      {"mask 4", [](auto& p) { p.PROFINET_SM[3] = "-1"; }, 1263},
      {"gateway off",
       [](auto& p) {
         p.PROFINET_GAT = {"x", "300", "", "-5"};
       },
       0},
      {"gateway on 1",
       [](auto& p) {
         // The gateway is checked only when PROFINET_EN_GAT is 1; part n gives 1263+n.
         p.PROFINET_EN_GAT = "1";
         p.PROFINET_GAT[0] = "x";
       },
       1264},
      {"gateway on 4",
       [](auto& p) {
         p.PROFINET_EN_GAT = "1";
         p.PROFINET_GAT[3] = "256";
       },
       1267},
      // The order: DNS first, then IP, mask, gateway, port, bytes.
      {"first failure wins",
       [](auto& p) {
         // Secondary DNS part 2 gives 1056 and wins over the IP and port failures.
         p.Eth_Conn_Enable_DNS = "1";
         p.Eth_Conn_Secondary_DNS[1] = "x";
         p.PROFINET_IP[0] = "x";
         p.PROFINET_PORT = "0";
       },
       1056},
      {"mask before gateway and port",
       [](auto& p) {
         p.PROFINET_SM[1] = "x";
         p.PROFINET_EN_GAT = "1";
         p.PROFINET_GAT[0] = "x";
         p.PROFINET_PORT = "0";
       },
       1261},
  });
}

TEST(ParGenCheck, TunnelingPort) {
  // Each rejected value gives 1268 with an empty suffix. This covers the listed reserved ports,
  // anything outside 1 to 65535, non-numbers and a trailing blank.
  for (const char* port : {"5000", "10000", "10001", "34962", "34963", "34964", "0", "65536", "",
                           "-1", "port", "2000 "}) {
    SCOPED_TRACE(port);
    ParGenParameters p;
    p.PROFINET_PORT = port;
    const auto failure = checkParGen(p);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->message, 1268);
    EXPECT_EQ(failure->suffix, "");
  }
  // Neighbours 4999, 34961 and 34965 pass, so each refusal stops at the listed value.
  for (const char* port : {"502", "2000", "65535", "1", "4999", "34961", "34965"}) {
    SCOPED_TRACE(port);
    ParGenParameters p;
    p.PROFINET_PORT = port;
    EXPECT_FALSE(checkParGen(p).has_value());
  }
}

TEST(ParGenCheck, ByteCountsEndWithTheLimit) {
  // Byte counts must lie in 0 to 1438 inclusive; input failures give 1269 and output failures
  // 1270.
  runCases({
      {"in 1438", [](auto& p) { p.PROFINET_NB_IN = "1438"; }, 0},
      {"in 0", [](auto& p) { p.PROFINET_NB_IN = "0"; }, 0},
      {"in 1439", [](auto& p) { p.PROFINET_NB_IN = "1439"; }, 1269},
      {"in -1", [](auto& p) { p.PROFINET_NB_IN = "-1"; }, 1269},
      {"out 1439", [](auto& p) { p.PROFINET_NB_OUT = "1439"; }, 1270},
      {"out -1", [](auto& p) { p.PROFINET_NB_OUT = "-1"; }, 1270},
      {"out empty", [](auto& p) { p.PROFINET_NB_OUT = ""; }, 1270},
  });
  ParGenParameters p;
  p.PROFINET_NB_OUT = "1439";
  const MessageList english;
  EXPECT_EQ(checkParGen(p)->text(english),
            "Error PROFINET!! Number Bytes Output must be between 0 and 1438");
  // With both counts wrong, the input message comes first.
  p.PROFINET_NB_IN = "-1";
  EXPECT_EQ(checkParGen(p)->text(english),
            "Error PROFINET!! Number Bytes Input must be between 0 and 1438");
}

TEST(ParGenCheck, UncheckedFieldsAreFree) {
  ParGenParameters p;
  p.Eth_Conn_Device_Name = std::string(200, 'X');
  p.PROFINET_NAME_STA = "Not A Valid Name!";
  p.PROFINET_DIAGNOSTIC_ADDRESS = "nothing";
  EXPECT_FALSE(checkParGen(p).has_value());
}

}  // namespace
}  // namespace quillon
