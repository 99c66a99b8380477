// The server token is fixed once per process, so every test here runs in a process of its own.

#include "FreshProcess.h"
#include "HttpServerResponse.h"
#include "LogCapture.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "OrlixAIServerAuth.h"
#include "ScopedHomeDirectory.h"
#include "StringPrinters.h"
#include "Utf8Bytes.h"
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace
{
	// The zeros double as "no answer came": a request that passes leaves Status at 0 and Answers
	// at 0. Counting the calls lets a test catch a refusal that is answered twice, which Status
	// alone would hide.
	struct FCheck
	{
		bool bPassed = false;
		int32 Answers = 0;
		int32 Status = 0;
		FString Body;
	};

	FCheck Check(const TMap<FString, TArray<FString>>& Headers)
	{
		FHttpServerRequest Request;
		Request.Headers = Headers;
		FCheck Result;
		// The callback writes to Result by reference, so it has to run before Check returns. A
		// later call would write to a dead local, and the caller's copy would miss the answer.
		Result.bPassed = OrlixAIServerAuth::CheckRequest(Request, [&Result](TUniquePtr<FHttpServerResponse>&& Response) {
			++Result.Answers;
			Result.Status = static_cast<int32>(Response->Code);
			Result.Body = Utf8BytesToString(Response->Body);
		});
		return Result;
	}

	// Empty text passes, since the loop finds nothing to reject, so callers must check the length
	// separately. "0af" passes and "0AF" fails at 'A'.
	bool IsLowerHex(const FString& Text)
	{
		for (const TCHAR Ch : Text)
		{
			if (!FChar::IsDigit(Ch) && !(Ch >= 'a' && Ch <= 'f'))
			{
				return false;
			}
		}
		return true;
	}
}

TEST(ServerAuthTest, RefusesEveryRequestBeforeInitialize)
{
	// This return must stay ahead of everything that touches the token, because a token set here
	// could not be changed again in this process.
	if (!RunsInFreshProcess())
	{
		return;
	}
	// Initialize is left out on purpose. The answer has to be 500 rather than 401, so a server
	// that isn't ready can be told from a wrong token.
	const FCheck Result = Check({{TEXT("X-Orlix-Token"), {TEXT("anything")}}});
	EXPECT_FALSE(Result.bPassed);
	EXPECT_EQ(Result.Status, 500);
	EXPECT_TRUE(Result.Body.Contains(TEXT("auth_not_initialized")));
	EXPECT_TRUE(Result.Body.Contains(TEXT("Server token not initialized")));
}

TEST(ServerAuthTest, AnEnvironmentTokenIsUsedAsItIsAndNeverWritten)
{
	if (!RunsInFreshProcess())
	{
		return;
	}
	FScopedHomeDirectory Home;
	FScopedEnvironmentVariable Token(TEXT("ORLIXAI_SERVER_TOKEN"), TEXT("x"));
	// The capture has to exist before Initialize runs, or the message counted below would be
	// missed.
	FLogCapture Log;
	OrlixAIServerAuth::Initialize();
	EXPECT_EQ(OrlixAIServerAuth::GetToken(), FString(TEXT("x")));
	EXPECT_EQ(Log.Count(ELogVerbosity::Log, TEXT("Using ORLIXAI_SERVER_TOKEN from environment")), 1);
	EXPECT_FALSE(IFileManager::Get().FileExists(*OrlixAIServerAuth::GetTokenPath()));
	EXPECT_TRUE(Check({{TEXT("X-Orlix-Token"), {TEXT("x")}}}).bPassed);
}

TEST(ServerAuthTest, AFreshTokenIsWrittenOwnerOnlyOncePerProcess)
{
	if (!RunsInFreshProcess())
	{
		return;
	}
	FScopedHomeDirectory Home;
	FScopedEnvironmentVariable Token(TEXT("ORLIXAI_SERVER_TOKEN"), TEXT(""));
	FLogCapture Log;
	OrlixAIServerAuth::Initialize();

	const FString Fresh = OrlixAIServerAuth::GetToken();
	// 64 hex digits spell out 32 bytes. The length is checked on its own because IsLowerHex says
	// nothing about it.
	EXPECT_EQ(Fresh.Len(), 64);
	EXPECT_TRUE(IsLowerHex(Fresh)) << TCHAR_TO_UTF8(*Fresh);
	const FString Path = OrlixAIServerAuth::GetTokenPath();
	EXPECT_EQ(Path, Home / TEXT(".orlix/server_token"));
	TArray<uint8> Bytes;
	// Raw bytes are loaded because reading the file as a string would strip a byte-order mark and
	// hide it from the comparison.
	ASSERT_TRUE(FFileHelper::LoadFileToArray(Bytes, *Path));
	EXPECT_EQ(Utf8BytesToString(Bytes), Fresh) << "the token alone, no byte-order mark, no line end";
	struct stat Info;
	ASSERT_EQ(stat(TCHAR_TO_UTF8(*Path), &Info), 0);
	// The mask drops the file type bits from st_mode. What is left must be exactly read and write
	// for the owner, so 0644 would fail.
	EXPECT_EQ(Info.st_mode & 0777, 0600u);
	EXPECT_EQ(Log.Count(ELogVerbosity::Log, TEXT("Wrote per-launch token to ")), 1);

	// With the file gone, a second write would show up as the file coming back.
	IFileManager::Get().Delete(*Path);
	OrlixAIServerAuth::Initialize();
	EXPECT_EQ(OrlixAIServerAuth::GetToken(), Fresh);
	EXPECT_FALSE(IFileManager::Get().FileExists(*Path)) << "a second Initialize writes nothing";
}

TEST(ServerAuthTest, ATokenFileThatCannotBeWrittenWarnsAndTheTokenStillGuards)
{
	if (!RunsInFreshProcess())
	{
		return;
	}
	FScopedHomeDirectory Home;
	FScopedEnvironmentVariable Token(TEXT("ORLIXAI_SERVER_TOKEN"), TEXT(""));
	// A non-empty folder where the token file belongs.
	const FString Path = OrlixAIServerAuth::GetTokenPath();
	// The folder inside makes Path a directory that isn't empty, which a rename of a finished file
	// cannot replace.
	ASSERT_TRUE(IFileManager::Get().MakeDirectory(*(Path / TEXT("in-the-way")), true));
	FLogCapture Log;
	OrlixAIServerAuth::Initialize();

	EXPECT_EQ(Log.Count(ELogVerbosity::Warning, TEXT("Failed to persist server token to ") + Path + TEXT(" (auth will still work for in-process callers)")), 1);
	EXPECT_EQ(Log.Count(ELogVerbosity::Log, TEXT("Wrote per-launch token to ")), 0);
	TArray<FString> Left;
	// The flags ask for files and not directories, so the folder blocking Path isn't listed and
	// only stray files beside it count.
	IFileManager::Get().FindFiles(Left, *(FPaths::GetPath(Path) / TEXT("*")), true, false);
	EXPECT_TRUE(Left.IsEmpty()) << "no temporary file holds the token";
	const FString Fresh = OrlixAIServerAuth::GetToken();
	EXPECT_EQ(Fresh.Len(), 64);
	EXPECT_TRUE(Check({{TEXT("X-Orlix-Token"), {Fresh}}}).bPassed);
	EXPECT_EQ(Check({{TEXT("X-Orlix-Token"), {TEXT("")}}}).Status, 401);
}

TEST(ServerAuthTest, ChecksTheBrowserGuardThenTheTokenInConstantTimeForm)
{
	if (!RunsInFreshProcess())
	{
		return;
	}
	FScopedHomeDirectory Home;
	FScopedEnvironmentVariable Token(TEXT("ORLIXAI_SERVER_TOKEN"), TEXT("Secret-token"));
	OrlixAIServerAuth::Initialize();

	struct FCase
	{
		const char* Why;
		TMap<FString, TArray<FString>> Headers;
		// 0 means the request must pass, matching the Status that Check leaves when nothing
		// answers. Code is null in those rows.
		int32 Status;
		const TCHAR* Code;
	};
	// "Secret-tokem" has the right length and differs only in its last character, while "Secret"
	// and "Secret-token!" match as far as the shorter text goes. Together they catch a comparison
	// that stops early or ignores length. The last row carries the right token and still expects
	// 403, which shows that the origin is checked first.
	const FCase Cases[] = {
		{"the right token", {{TEXT("X-Orlix-Token"), {TEXT("Secret-token")}}}, 0, nullptr},
		{"header name in any case", {{TEXT("x-orlix-token"), {TEXT("Secret-token")}}}, 0, nullptr},
		{"only the first of several values counts", {{TEXT("X-Orlix-Token"), {TEXT("Secret-token"), TEXT("other")}}}, 0, nullptr},
		{"an Origin with only empty values passes", {{TEXT("Origin"), {TEXT("")}}, {TEXT("X-Orlix-Token"), {TEXT("Secret-token")}}}, 0, nullptr},
		{"no header", {}, 401, TEXT("unauthorized")},
		{"a header without values", {{TEXT("X-Orlix-Token"), {}}}, 401, TEXT("unauthorized")},
		{"a wrong token", {{TEXT("X-Orlix-Token"), {TEXT("Secret-tokem")}}}, 401, TEXT("unauthorized")},
		{"letter case matters", {{TEXT("X-Orlix-Token"), {TEXT("SECRET-TOKEN")}}}, 401, TEXT("unauthorized")},
		{"one character too many", {{TEXT("X-Orlix-Token"), {TEXT("Secret-token!")}}}, 401, TEXT("unauthorized")},
		{"a prefix", {{TEXT("X-Orlix-Token"), {TEXT("Secret")}}}, 401, TEXT("unauthorized")},
		{"the first value is wrong", {{TEXT("X-Orlix-Token"), {TEXT("other"), TEXT("Secret-token")}}}, 401, TEXT("unauthorized")},
		{"a browser's origin, before the right token", {{TEXT("origin"), {TEXT("http://localhost:3000")}}, {TEXT("X-Orlix-Token"), {TEXT("Secret-token")}}},
			403, TEXT("origin_forbidden")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		const FCheck Result = Check(Case.Headers);
		EXPECT_EQ(Result.bPassed, Case.Status == 0);
		// A pass must leave the callback unused, and a refusal must call it exactly once.
		EXPECT_EQ(Result.Answers, Case.Status == 0 ? 0 : 1);
		EXPECT_EQ(Result.Status, Case.Status);
		if (Case.Code)
		{
			// Contains ignores case by default, so the exact spelling of the code has to be asked
			// for.
			EXPECT_TRUE(Result.Body.Contains(Case.Code, ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*Result.Body);
		}
	}
	EXPECT_TRUE(Check({}).Body.Contains(TEXT("Missing or invalid X-Orlix-Token header")));
	// This request has no token either, so it fails both checks, and the message shows which one
	// answers first.
	EXPECT_TRUE(Check({{TEXT("Origin"), {TEXT("x")}}}).Body.Contains(TEXT("Browser-originated requests are not allowed")));
}
