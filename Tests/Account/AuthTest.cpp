// The stored sign-in and the machine id, in a temporary home's configuration folder.

#include "OrlixAIAuth.h"
#include "HAL/FileManager.h"
#include "LogCapture.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "OrlixAIModule.h"
#include "ScopedEnvironmentVariable.h"
#include "ScopedHomeDirectory.h"
#include "StringPrinters.h"
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
	// Gives the nine permission bits of a file, or -1 if stat fails, so that a missing file can
	// never equal an expected mode. The mask drops the file type bits: a regular file with st_mode
	// 0100600 yields 0600.
	int FileMode(const FString& Path)
	{
		struct stat Info = {};
		return stat(TCHAR_TO_UTF8(*Path), &Info) == 0 ? static_cast<int>(Info.st_mode & 0777) : -1;
	}

	// Fills the fields by position: token, machine id, user id, email, display name. The capitals
	// in the email and the umlaut in the name make a changed case or a lost encoding show up when
	// a loaded session is compared.
	FOrlixAIAuthSession FullSession(const TCHAR* Token)
	{
		return {Token, TEXT("machine-1"), TEXT("user-7"), TEXT("Dev@Example.com"), TEXT("Dev Ümlaut")};
	}

	// GoogleTest builds a new fixture for each test, so the tests share no files: what one test
	// saves lies in its own temporary home.
	class AuthTest : public ::testing::Test
	{
	protected:
		FScopedHomeDirectory Home;
		// Pins the backend variable for the length of the test. The origin decides the name of the
		// credentials file, so a value from the developer's environment would otherwise move the
		// file the tests look at.
		FScopedEnvironmentVariable Backend{TEXT("ORLIX_BACKEND_URL"), TEXT("")};
	};
}

TEST_F(AuthTest, ASessionSurvivesSaveAndLoadOwnerOnlyAndClearsAway)
{
	FOrlixAIAuthSession Loaded;
	EXPECT_FALSE(OrlixAIAuth::HasSession());
	EXPECT_FALSE(OrlixAIAuth::LoadSession(Loaded));
	EXPECT_TRUE(Loaded.Token.IsEmpty());

	// The refused save must also leave no file behind: HasSession goes by the file's presence, not
	// by its content, so an empty leftover would be reported as a session.
	EXPECT_FALSE(OrlixAIAuth::SaveSession(FullSession(TEXT(""))));
	EXPECT_FALSE(OrlixAIAuth::HasSession()) << "a session without token is refused";

	ASSERT_TRUE(OrlixAIAuth::SaveSession(FullSession(TEXT("tok-1"))));
	EXPECT_TRUE(OrlixAIAuth::HasSession());
	const FString Path = OrlixAIAuth::CredentialsPath();
	EXPECT_EQ(Path, FOrlixAIModule::GetConfigDir() / TEXT("credentials.json"));
	// 0600 lets the owner read and write and gives group and others nothing.
	EXPECT_EQ(FileMode(Path), 0600);
	ASSERT_TRUE(OrlixAIAuth::LoadSession(Loaded));
	const FOrlixAIAuthSession Expected = FullSession(TEXT("tok-1"));
	EXPECT_EQ(Loaded.Token, Expected.Token);
	EXPECT_EQ(Loaded.MachineId, Expected.MachineId);
	EXPECT_EQ(Loaded.UserId, Expected.UserId);
	EXPECT_EQ(Loaded.Email, Expected.Email);
	EXPECT_EQ(Loaded.DisplayName, Expected.DisplayName);
	FString Text;
	ASSERT_TRUE(FFileHelper::LoadFileToString(Text, *Path));
	// Loading does not reveal the order of the keys, so the raw text is searched. A missing
	// display_name would give INDEX_NONE, which is -1, and fail the comparison; the token key is
	// already proven by the load above.
	EXPECT_LT(Text.Find(TEXT("\"token\"")), Text.Find(TEXT("\"display_name\""))) << "keys in their order";

	EXPECT_TRUE(OrlixAIAuth::ClearSession());
	EXPECT_FALSE(OrlixAIAuth::HasSession());
	EXPECT_TRUE(OrlixAIAuth::ClearSession()) << "nothing to clear is no failure";
	// Logout needs a session of its own to remove, because ClearSession has already emptied the
	// folder.
	ASSERT_TRUE(OrlixAIAuth::SaveSession(FullSession(TEXT("tok-2"))));
	EXPECT_TRUE(OrlixAIAuth::Logout());
	EXPECT_FALSE(OrlixAIAuth::HasSession());
}

TEST_F(AuthTest, ASignInFileChangedByAnotherProcessIsReadAgain)
{
	// This first load matters: it gives the auth code a result it could hold on to, and the steps
	// below show that such a result does not outlive a change of the file.
	ASSERT_TRUE(OrlixAIAuth::SaveSession(FullSession(TEXT("tok-1"))));
	FOrlixAIAuthSession Loaded;
	ASSERT_TRUE(OrlixAIAuth::LoadSession(Loaded));
	EXPECT_EQ(Loaded.Token, TEXT("tok-1"));

	// Another editor signs in with another account, signs out, and in again: each change of the file is seen.
	const FString Path = OrlixAIAuth::CredentialsPath();
	// Written directly instead of through SaveSession, so the auth code is not told about the
	// change. The text has no user id, so a merge with the earlier session would leave user-7 in
	// place.
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("{\"token\":\"tok-other\",\"email\":\"o@example.com\"}"), *Path));
	ASSERT_TRUE(OrlixAIAuth::LoadSession(Loaded));
	EXPECT_EQ(Loaded.Token, TEXT("tok-other"));
	EXPECT_EQ(Loaded.Email, TEXT("o@example.com"));
	EXPECT_TRUE(Loaded.UserId.IsEmpty()) << "nothing is kept from the earlier sign-in";

	// Loaded still holds tok-other here. The empty token afterwards shows that a failed load
	// resets its output instead of leaving the old values.
	ASSERT_TRUE(IFileManager::Get().Delete(*Path));
	EXPECT_FALSE(OrlixAIAuth::LoadSession(Loaded));
	EXPECT_TRUE(Loaded.Token.IsEmpty());

	// The failed load must not be remembered either: once the file is back, the next load has to
	// succeed.
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("{\"token\":\"tok-3\"}"), *Path));
	ASSERT_TRUE(OrlixAIAuth::LoadSession(Loaded));
	EXPECT_EQ(Loaded.Token, TEXT("tok-3"));

	// This process's own sign-out and sign-in are seen at once.
	EXPECT_TRUE(OrlixAIAuth::Logout());
	EXPECT_FALSE(OrlixAIAuth::LoadSession(Loaded));
	ASSERT_TRUE(OrlixAIAuth::SaveSession(FullSession(TEXT("tok-4"))));
	ASSERT_TRUE(OrlixAIAuth::LoadSession(Loaded));
	EXPECT_EQ(Loaded.Token, TEXT("tok-4"));
	// The file with tok-3 had no display name, so this one can come only from the latest save.
	EXPECT_EQ(Loaded.DisplayName, TEXT("Dev Ümlaut"));
}

TEST_F(AuthTest, AFileWithoutTokenIsASessionFileButNoSignIn)
{
	struct FFileCase
	{
		const TCHAR* Text;
		const char* Why;
	};
	const FFileCase Cases[] = {
		{TEXT("{\"token\":\"\",\"email\":\"a@b.c\"}"), "empty token"},
		{TEXT("{\"email\":\"a@b.c\"}"), "no token"},
		{TEXT("not json"), "not JSON"},
		{TEXT("[\"token\"]"), "not an object"},
	};
	// Nothing has been saved through the auth code in this test, so the folder is created here,
	// parents included, before files are written into it.
	IFileManager::Get().MakeDirectory(*FOrlixAIModule::GetConfigDir(), true);
	for (const FFileCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		ASSERT_TRUE(FFileHelper::SaveStringToFile(Case.Text, *OrlixAIAuth::CredentialsPath()));
		// Starts with a filled session, so that an empty token afterwards proves that the load
		// cleared it.
		FOrlixAIAuthSession Loaded = FullSession(TEXT("stale"));
		// The two calls disagree on the same file: HasSession is true because the file exists,
		// LoadSession is false because it yields no token. Code that needs a usable sign-in has to
		// load it.
		EXPECT_TRUE(OrlixAIAuth::HasSession()) << "the file's content is not examined";
		EXPECT_FALSE(OrlixAIAuth::LoadSession(Loaded));
		EXPECT_TRUE(Loaded.Token.IsEmpty());
	}
}

TEST_F(AuthTest, EveryBackendHasItsOwnSessionFile)
{
	struct FBackendCase
	{
		const TCHAR* Origin;
		const TCHAR* FileName;
		const char* Why;
	};
	// The file name is built from host and port. In the MyHost case the scheme and the path fall
	// away, the host is lowered and the colon becomes a hyphen: myhost-8080. Dots stay, as the
	// loopback case shows.
	const FBackendCase Cases[] = {
		{TEXT(""), TEXT("credentials.json"), "the production origin"},
		{TEXT("HTTPS://ORLIX.AI/"), TEXT("credentials.json"), "the production host in any case"},
		{TEXT("HTTPS://MyHost:8080/api"), TEXT("credentials-myhost-8080.json"), "scheme, case, port and path"},
		{TEXT("https://"), TEXT("credentials.json"), "nothing but a scheme"},
		{TEXT("http://127.0.0.1:9000"), TEXT("credentials-127.0.0.1-9000.json"), "a local origin"},
		{TEXT("https://dev.orlix.ai"), TEXT("credentials-dev.orlix.ai.json"), "another host"},
		{TEXT("https://a_b+c"), TEXT("credentials-a-b-c.json"), "other characters become hyphens"},
	};
	for (const FBackendCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		FScopedEnvironmentVariable Origin(TEXT("ORLIX_BACKEND_URL"), Case.Origin);
		// The URL itself comes back exactly as set, with its capitals and its path; lowering and
		// replacing characters concern the file name alone.
		EXPECT_EQ(OrlixAIAuth::GetBackendUrl(), FString(Case.Origin).IsEmpty() ? FString(OrlixAIAuth::ProductionBackendUrl) : FString(Case.Origin));
		EXPECT_EQ(FPaths::GetCleanFilename(OrlixAIAuth::CredentialsPath()), Case.FileName);
	}

	ASSERT_TRUE(OrlixAIAuth::SaveSession(FullSession(TEXT("production"))));
	{
		// Hides the fixture's value up to the closing brace. After it the production origin is in
		// force again, which the final load relies on.
		FScopedEnvironmentVariable Origin(TEXT("ORLIX_BACKEND_URL"), TEXT("http://localhost:3000"));
		EXPECT_FALSE(OrlixAIAuth::HasSession()) << "another backend's session is not seen";
		ASSERT_TRUE(OrlixAIAuth::SaveSession(FullSession(TEXT("local"))));
		// Clears while both files exist. The load after the block shows that just the current
		// origin's file was removed.
		EXPECT_TRUE(OrlixAIAuth::ClearSession());
	}
	FOrlixAIAuthSession Loaded;
	ASSERT_TRUE(OrlixAIAuth::LoadSession(Loaded));
	EXPECT_EQ(Loaded.Token, TEXT("production")) << "the production session is untouched";
}

TEST_F(AuthTest, TheMachineIdIsMadeOnceAndKept)
{
	const FString Id = OrlixAIAuth::GetMachineId();
	EXPECT_EQ(Id.Len(), 36);
	EXPECT_EQ(Id, Id.ToLower());
	EXPECT_EQ(OrlixAIAuth::GetMachineId(), Id);
	const FString Path = FOrlixAIModule::GetConfigDir() / TEXT("machine_id");
	EXPECT_EQ(FileMode(Path), 0600);
	// The id has already been read in this process, so getting the new text back shows that the
	// file is consulted again. An id from the file need not have the length or the lower case of a
	// generated one.
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("  custom-id \n"), *Path));
	EXPECT_EQ(OrlixAIAuth::GetMachineId(), TEXT("custom-id")) << "whatever form, trimmed";
	// This content trims to nothing, which counts as having no id.
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT(" \n"), *Path));
	EXPECT_NE(OrlixAIAuth::GetMachineId(), TEXT("")) << "a blank file gets a new id";
}

TEST_F(AuthTest, UrlsJoinWithExactlyOneSlash)
{
	struct FJoinCase
	{
		const TCHAR* Origin;
		const TCHAR* Path;
		const TCHAR* Expected;
	};
	// The last case shows the limit of the join: one slash is taken off the origin's end, not all
	// of them. Two slashes there and one before the path therefore leave two in the result.
	const FJoinCase Cases[] = {
		{TEXT("https://orlix.ai/"), TEXT("/auth/plugin/me"), TEXT("https://orlix.ai/auth/plugin/me")},
		{TEXT("https://orlix.ai"), TEXT("/auth/plugin/me"), TEXT("https://orlix.ai/auth/plugin/me")},
		{TEXT("https://orlix.ai/"), TEXT("docs"), TEXT("https://orlix.ai/docs")},
		{TEXT("https://orlix.ai"), TEXT("docs"), TEXT("https://orlix.ai/docs")},
		{TEXT("https://orlix.ai//"), TEXT("/docs"), TEXT("https://orlix.ai//docs")},
	};
	for (const FJoinCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Expected));
		EXPECT_EQ(OrlixAIAuth::JoinUrl(Case.Origin, Case.Path), Case.Expected);
	}
}

TEST_F(AuthTest, PlainHttpReachesOnlyALoopbackBackend)
{
	struct FOriginCase
	{
		const TCHAR* Origin;
		bool bHonoured;
		const char* Why;
	};
	const FOriginCase Cases[] = {
		{TEXT("http://127.0.0.1:8787"), true, "loopback address with a port"},
		{TEXT("http://localhost:3000/"), true, "localhost"},
		{TEXT("HTTP://[::1]:9000"), true, "IPv6 loopback, scheme in capitals"},
		{TEXT("https://staging.example.com"), true, "https to any host"},
		{TEXT("http://staging.example.com"), false, "plain http to a remote host"},
		{TEXT("HTTP://10.0.0.5:8080/api"), false, "plain http to a private address"},
		{TEXT("http://127.0.0.1.evil.example"), false, "a name that only begins like a loopback address"},
		{TEXT("http:/staging.example.com"), false, "one slash, which curl reads as http://staging.example.com"},
		{TEXT("HTTP:///staging.example.com"), false, "three slashes, read the same"},
		{TEXT("staging.example.com:8080"), false, "no scheme, for which curl guesses plain http"},
		{TEXT("http://localhost@staging.example.com"), false, "user information before a remote host"},
	};
	for (const FOriginCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		// A new capture for each case starts the count at zero, so the expected 1 covers exactly
		// the two calls below.
		FLogCapture Log;
		FScopedEnvironmentVariable Origin(TEXT("ORLIX_BACKEND_URL"), Case.Origin);
		EXPECT_EQ(OrlixAIAuth::GetBackendUrl(), Case.bHonoured ? FString(Case.Origin) : FString(OrlixAIAuth::ProductionBackendUrl));
		EXPECT_EQ(OrlixAIAuth::GetBackendUrl(), Case.bHonoured ? FString(Case.Origin) : FString(OrlixAIAuth::ProductionBackendUrl)) << "every call resolves anew";
		EXPECT_EQ(Log.Count(ELogVerbosity::Warning, TEXT("plain http:// is allowed only for a loopback host")), Case.bHonoured ? 0 : 1)
			<< "a rejected origin is warned about once, not on every call";
	}

	// Another rejected value is a new warning, and going back to the first one warns no more.
	FLogCapture Log;
	{
		FScopedEnvironmentVariable Origin(TEXT("ORLIX_BACKEND_URL"), TEXT("http://other.example.com"));
		OrlixAIAuth::GetBackendUrl();
	}
	{
		// The table has already had this origin rejected and warned about. If just the latest
		// rejected value were remembered, coming back to it after the other one would warn again
		// and the last count would be 2.
		FScopedEnvironmentVariable Origin(TEXT("ORLIX_BACKEND_URL"), TEXT("http://staging.example.com"));
		OrlixAIAuth::GetBackendUrl();
	}
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning, TEXT("The backend origin http://other.example.com from ORLIX_BACKEND_URL is ignored")), 1);
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning, TEXT("plain http:// is allowed only for a loopback host")), 1);
}
