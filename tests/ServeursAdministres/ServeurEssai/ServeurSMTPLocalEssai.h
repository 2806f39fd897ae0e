#pragma once
// The loopback SMTP server that the test server's real test mail goes to, for the tests that drive the console
// against the test server. Test equipment only.

#include "Courrier/ServeurSmtpEssai.h"
