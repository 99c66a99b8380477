/*
 * Signs the user in to the backend and keeps the session in a credentials file. BeginDeviceLogin
 * obtains a code, PollOnce asks about that code, and once it is claimed the result carries a
 * session that PollOnce itself does not store; SaveSession does. LoadSession reads it back through
 * a cache checked against the file's state, and ValidateSession asks the server whether it still
 * holds. Requests are built by AuthMakeRequest and sent by AuthSend, which reads the reply where
 * it arrives and delivers the callback on the game thread. GetBackendUrl decides both the server
 * asked and the credentials file used.
 */
#include "OrlixAIAuth.h"

#include "Account/OrlixAIAccountHttp.h"
#include "Dom/JsonObject.h"
#include "HAL/PlatformProcess.h"
#include "HttpModule.h"
#include "Interfaces/IHttpRequest.h"
#include "Interfaces/IHttpResponse.h"
#include "Interfaces/IPluginManager.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformMisc.h"
#include "HAL/PlatformTime.h"
#include "Misc/FileHelper.h"
#include "Misc/Guid.h"
#include "Misc/Paths.h"
#include "Misc/ScopeLock.h"
#include "OrlixAIFileUtils.h"
#include "OrlixAILog.h"
#include "OrlixAIModule.h"
#include "OrlixAISettings.h"
#include "OrlixAITelemetry.h"
#include "OrlixAIUtils.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"

namespace
{
	// Outcome of the last session validation and when it was recorded (0: never). Game thread only.
	int32 GCachedResult = static_cast<int32>(OrlixAIAuth::EValidateResult::Invalid);
	double GLastValidationTime = 0.0;

	void AuthRecordValidation(OrlixAIAuth::EValidateResult Result, double Time)
	{
		GCachedResult = static_cast<int32>(Result);
		GLastValidationTime = Time;
	}

	constexpr const TCHAR* AuthProductionHost = TEXT("orlix.ai");
	constexpr const TCHAR* AuthProductionUrl = TEXT("https://orlix.ai");
	constexpr const TCHAR* AuthDevelopmentUrl = TEXT("https://dev.orlix.ai");

	// Paired by index with the list in AuthSessionFields. Reordering only one of them would store
	// values under the wrong keys and misread existing files.
	const TCHAR* const AuthSessionKeys[] = {TEXT("token"), TEXT("machine_id"), TEXT("user_id"), TEXT("email"), TEXT("display_name")};

	// The pointers lead into Session itself, so they are valid only while that object stays in
	// place.
	TArray<FString*> AuthSessionFields(FOrlixAIAuthSession& Session)
	{
		return {&Session.Token, &Session.MachineId, &Session.UserId, &Session.Email, &Session.DisplayName};
	}

	/** The host part of an origin, lower-case, with any port. */
	FString AuthHostOfOrigin(const FString& Origin)
	{
		FString Host = Origin;
		// The scheme has to go before the search for a slash, which would otherwise stop at the
		// two slashes of the scheme.
		for (const TCHAR* Scheme : {TEXT("https://"), TEXT("http://")})
		{
			if (Host.StartsWith(Scheme, ESearchCase::IgnoreCase))
			{
				Host.RightChopInline(FCString::Strlen(Scheme));
			}
		}
		int32 Slash = INDEX_NONE;
		if (Host.FindChar(TEXT('/'), Slash))
		{
			// Drops a path but keeps a port: "Example:8443/api" ends up as "example:8443".
			Host.LeftInline(Slash);
		}
		return Host.TrimStartAndEnd().ToLower();
	}

	// The rejected origins already warned about: the origin is resolved on every call, from any thread.
	FCriticalSection AuthRejectedOriginsLock;
	TSet<FString> AuthRejectedOrigins;

	/** True the first time this origin (letter case aside) is rejected in the process. */
	bool AuthIsNewRejectedOrigin(const FString& Origin)
	{
		FScopeLock Lock(&AuthRejectedOriginsLock);
		bool bAlreadyWarned = false;
		// One Add under the lock both tests and inserts, so two threads that reject the same
		// origin together log one warning.
		AuthRejectedOrigins.Add(Origin, &bAlreadyWarned);
		return !bAlreadyWarned;
	}

	/**
	 * The origin when requests to it, read as curl reads the address, go over https or to a loopback host; else the
	 * production origin. An address without a scheme counts as plain http, as curl guesses it.
	 */
	FString AuthCheckPlainHttp(const FString& Origin, const TCHAR* Source)
	{
		if (!OrlixAIUtils::IsSecureOrLoopbackUrl(Origin))
		{
			if (AuthIsNewRejectedOrigin(Origin))
			{
				UE_LOG(LogOrlixAIAuth, Warning,
					TEXT("The backend origin %s from %s is ignored: it must be an https:// address; plain http:// is allowed only for a loopback host, as it would carry the sign-in token in clear. Using %s."),
					*Origin, Source, AuthProductionUrl);
			}
			// The fallback applies on every call; only the warning is limited to the first.
			return AuthProductionUrl;
		}
		return Origin;
	}

	bool AuthSaveOwnerOnly(const FString& Text, const FString& Path)
	{
		// The directory is made first, and a failure there skips the write.
		return OrlixAIFileUtils::MakePrivateDirectoryTree(FPaths::GetPath(Path))
			&& OrlixAIFileUtils::SaveStringAtomically(Text, Path, OrlixAIFileUtils::ETextEncoding::AsciiOrUtf16, true);
	}

	/**
	 * The stored sign-in as last read, written or deleted, with the state of its file then. Telemetry asks for the
	 * sign-in on every report: one stat of the file replaces reading and parsing it while the file is unchanged.
	 * Any thread; SaveSession and ClearSession move the generation on, so that a read that overlapped them is not
	 * kept.
	 */
	struct FAuthStoredSignIn
	{
		/** Empty while nothing is known. */
		FString Path;
		FFileStatData FileState;
		FOrlixAIAuthSession Session;
	};
	FCriticalSection AuthStoredSignInLock;
	FAuthStoredSignIn AuthStoredSignIn;
	uint64 AuthStoredSignInGeneration = 0;

	bool AuthSameFileState(const FFileStatData& A, const FFileStatData& B)
	{
		// The access time is left out, because reading the file can change it and would then
		// defeat the cache. Two missing files compare as equal, so being signed out is cached as
		// well.
		return A.bIsValid == B.bIsValid && A.FileSize == B.FileSize && A.ModificationTime == B.ModificationTime && A.CreationTime == B.CreationTime;
	}

	/** Records what the file at Path holds now, right after this process wrote or deleted it. */
	void AuthRememberWrittenSignIn(const FString& Path, const FOrlixAIAuthSession& Session)
	{
		// The state is taken after the write, so the next LoadSession finds the same state and
		// does not read the file again.
		const FFileStatData FileState = IFileManager::Get().GetStatData(*Path);
		FScopeLock Lock(&AuthStoredSignInLock);
		++AuthStoredSignInGeneration;
		AuthStoredSignIn = {Path, FileState, Session};
	}

	/** The session the file holds: the fields of a JSON object (Token empty when it has none), else nothing. */
	FOrlixAIAuthSession AuthReadSignInFile(const FString& Path)
	{
		FOrlixAIAuthSession Session;
		FString Text;
		TSharedPtr<FJsonObject> Object;
		if (!OrlixAIFileUtils::LoadFileToStringWithin(Text, Path, OrlixAIFileUtils::MaxTextFileBytes) || !FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Object) || !Object.IsValid())
		{
			return FOrlixAIAuthSession();
		}
		TArray<FString*> Fields = AuthSessionFields(Session);
		for (int32 Index = 0; Index < Fields.Num(); ++Index)
		{
			// A missing key leaves its field empty and does not fail the read; callers judge the
			// session by its Token.
			Object->TryGetStringField(AuthSessionKeys[Index], *Fields[Index]);
		}
		return Session;
	}

	FString AuthCredentialsPathIn(const FString& ConfigDir)
	{
		// The file depends on the backend in use, so each host has its own sign-in and switching
		// backends does not send one host's token to another.
		const FString Host = AuthHostOfOrigin(OrlixAIAuth::GetBackendUrl());
		FString FileName = TEXT("credentials.json");
		// The production host, or an empty one, keeps the plain file name; another host is added
		// to it, so "localhost:3000" gives "credentials-localhost-3000.json".
		if (!Host.IsEmpty() && !Host.Equals(AuthProductionHost, ESearchCase::IgnoreCase))
		{
			FString Slug;
			for (int32 Index = 0; Index < Host.Len(); ++Index)
			{
				const TCHAR Char = Host[Index];
				// IsAlnum can accept letters beyond ASCII, hence the test against 128. Whatever is
				// not kept, such as the colon before a port, turns into a hyphen.
				const bool bKept = (Char < 128 && FChar::IsAlnum(Char)) || Char == TEXT('-') || Char == TEXT('.');
				Slug.AppendChar(bKept ? Char : TEXT('-'));
			}
			FileName = FString::Printf(TEXT("credentials-%s.json"), *Slug);
		}
		return FPaths::Combine(ConfigDir, FileName);
	}
}

namespace OrlixAIAuth
{
	const TCHAR* const ProductionBackendUrl = AuthProductionUrl;

	FString GetBackendUrl()
	{
		// The environment variable wins over the settings but passes the same check as a custom
		// address, so a plain http override to a remote host falls back to production.
		const FString Override = FPlatformMisc::GetEnvironmentVariable(TEXT("ORLIX_BACKEND_URL"));
		if (!Override.IsEmpty())
		{
			return AuthCheckPlainHttp(Override, TEXT("ORLIX_BACKEND_URL"));
		}
		const UOrlixAISettings* Settings = GetDefault<UOrlixAISettings>();
		if (!Settings)
		{
			return AuthProductionUrl;
		}
		switch (Settings->Backend)
		{
		case EOrlixAIBackend::Development:
			return AuthDevelopmentUrl;
		case EOrlixAIBackend::Custom:
			// Choosing Custom without filling in an address means production, not an empty origin.
			return Settings->CustomUrl.IsEmpty() ? FString(AuthProductionUrl) : AuthCheckPlainHttp(Settings->CustomUrl, TEXT("the OrlixAI settings' CustomUrl"));
		default:
			return AuthProductionUrl;
		}
	}

	FString CredentialsPath()
	{
		return AuthCredentialsPathIn(FOrlixAIModule::GetConfigDir());
	}

	FString GetMachineId()
	{
		const FString Path = FPaths::Combine(FOrlixAIModule::GetConfigDir(), TEXT("machine_id"));
		FString Stored;
		// A file that is blank or holds only white space counts as missing and is replaced by a
		// new id.
		if (OrlixAIFileUtils::LoadFileToStringWithin(Stored, Path, OrlixAIFileUtils::MaxTextFileBytes) && !Stored.TrimStartAndEnd().IsEmpty())
		{
			return Stored.TrimStartAndEnd();
		}
		const FString NewId = FGuid::NewGuid().ToString(EGuidFormats::DigitsWithHyphensLower);
		// A failed save is only logged. The caller still gets an id, but with nothing stored the
		// next call makes a different one.
		if (FOrlixAIModule::GetConfigDir().IsEmpty() || !AuthSaveOwnerOnly(NewId, Path))
		{
			UE_LOG(LogOrlixAIAuth, Warning, TEXT("Failed to persist machine_id at %s"), *Path);
		}
		return NewId;
	}

	bool HasSession()
	{
		// Looks only for the file, not inside it. A true answer does not mean that there is a
		// usable token; LoadSession tells that.
		return !FOrlixAIModule::GetConfigDir().IsEmpty() && FPaths::FileExists(CredentialsPath());
	}

	bool LoadSession(FOrlixAIAuthSession& OutSession)
	{
		// Cleared first, so a failed load does not leave the caller's earlier values in place.
		OutSession = FOrlixAIAuthSession();
		const FString ConfigDir = FOrlixAIModule::GetConfigDir();
		if (ConfigDir.IsEmpty())
		{
			return false;
		}
		const FString Path = AuthCredentialsPathIn(ConfigDir);
		const FFileStatData FileState = IFileManager::Get().GetStatData(*Path);
		uint64 Generation = 0;
		{
			FScopeLock Lock(&AuthStoredSignInLock);
			// The path is compared too, because a change of backend points to another file. A hit
			// with an empty token returns false without touching the file.
			if (AuthStoredSignIn.Path == Path && AuthSameFileState(AuthStoredSignIn.FileState, FileState))
			{
				OutSession = AuthStoredSignIn.Session;
				return !OutSession.Token.IsEmpty();
			}
			// Noted under the same lock as the cache check and compared again after the read,
			// which runs without the lock.
			Generation = AuthStoredSignInGeneration;
		}
		// A missing file needs no read. Stated before reading: a change during the read shows as a new state next time.
		if (FileState.bIsValid)
		{
			OutSession = AuthReadSignInFile(Path);
		}
		FScopeLock Lock(&AuthStoredSignInLock);
		// If a save moved the generation from 4 to 5 during the read, the text read may be older
		// than that save. It still goes to this caller but is not cached over the newer entry.
		if (Generation == AuthStoredSignInGeneration)
		{
			AuthStoredSignIn = {Path, FileState, OutSession};
		}
		return !OutSession.Token.IsEmpty();
	}

	bool SaveSession(const FOrlixAIAuthSession& Session)
	{
		// A session without a token is refused before anything is written, so a stored sign-in
		// stays as it was.
		if (Session.Token.IsEmpty())
		{
			return false;
		}
		// AuthSessionFields hands out writable pointers, so it needs a copy of the const argument.
		FOrlixAIAuthSession Copy = Session;
		TArray<FString*> Fields = AuthSessionFields(Copy);
		const TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
		for (int32 Index = 0; Index < Fields.Num(); ++Index)
		{
			Object->SetStringField(AuthSessionKeys[Index], *Fields[Index]);
		}
		FString Text;
		FJsonSerializer::Serialize(Object, TJsonWriterFactory<>::Create(&Text));
		const FString Path = CredentialsPath();
		if (FOrlixAIModule::GetConfigDir().IsEmpty() || !AuthSaveOwnerOnly(Text, Path))
		{
			UE_LOG(LogOrlixAIAuth, Warning, TEXT("Failed to write %s"), *Path);
			return false;
		}
		// Only after a successful write, so the cache does not claim a session that the file
		// lacks.
		AuthRememberWrittenSignIn(Path, Copy);
		// A session just saved counts as validated now, so EnsureFreshValidSession does not ask
		// the server again until its maximum age has passed.
		AuthRecordValidation(EValidateResult::Valid, FPlatformTime::Seconds());
		return true;
	}

	bool ClearSession()
	{
		if (FOrlixAIModule::GetConfigDir().IsEmpty())
		{
			// Without a configuration directory SaveSession stores nothing, so there is nothing to
			// delete and this counts as success.
			return true;
		}
		const FString Path = CredentialsPath();
		// A file that is already gone counts as cleared. The flags let Delete accept a missing
		// file, remove a read-only one and stay quiet.
		const bool bCleared = !FPaths::FileExists(Path) || IFileManager::Get().Delete(*Path, false, true, true);
		if (bCleared)
		{
			AuthRememberWrittenSignIn(Path, FOrlixAIAuthSession());
		}
		return bCleared;
	}

	bool Logout()
	{
		// Reset before the file is deleted, so even if the deletion fails the next
		// EnsureFreshValidSession goes to ValidateSession and does not trust the earlier result.
		AuthRecordValidation(EValidateResult::Invalid, 0.0);
		return ClearSession();
	}

	FString JoinUrl(const FString& Origin, const FString& Path)
	{
		const bool bOriginSlash = Origin.EndsWith(TEXT("/"));
		const bool bPathSlash = Path.StartsWith(TEXT("/"));
		// Leaves one slash at the join: "host/" with "/auth", "host" with "/auth" and "host" with
		// "auth" all give "host/auth".
		if (bOriginSlash && bPathSlash)
		{
			return Origin + Path.RightChop(1);
		}
		return bOriginSlash || bPathSlash ? Origin + Path : Origin + TEXT("/") + Path;
	}
}

namespace
{
	using FAuthHttpRequestRef = TSharedRef<IHttpRequest, ESPMode::ThreadSafe>;

	/** A request to the backend origin with its headers in order, the bypass header last. */
	FAuthHttpRequestRef AuthMakeRequest(const TCHAR* Verb, const TCHAR* Path, const TArray<TPair<FString, FString>>& Headers)
	{
		FAuthHttpRequestRef Request = FHttpModule::Get().CreateRequest();
		Request->SetVerb(Verb);
		// The origin is resolved anew for each request, so a changed setting applies from the next
		// one on.
		Request->SetURL(OrlixAIAuth::JoinUrl(OrlixAIAuth::GetBackendUrl(), Path));
		for (const TPair<FString, FString>& Header : Headers)
		{
			Request->SetHeader(Header.Key, Header.Value);
		}
		OrlixAIAuth::ApplyVercelBypass(Request);
		return Request;
	}

	/**
	 * Starts the request. ReadReply reads the answer where it arrives and gives back the delivery, which runs on the
	 * game thread; neither runs once the module that was running at the start has shut down. A request that cannot
	 * start is read at once as unconnected, so every callback runs once.
	 */
	void AuthSend(const FAuthHttpRequestRef& Request, TFunction<TFunction<void()>(FHttpResponsePtr, bool)> ReadReply)
	{
		// Captured before the request starts, which ties the reply to the module running now and
		// not to one running when the reply arrives.
		const OrlixAIAccountHttp::FLiveness Liveness = OrlixAIAccountHttp::FLiveness::Capture();
		const auto ReadAndDeliver = [Liveness, ReadReply](FHttpResponsePtr Response, bool bConnected) {
			// ReadReply runs on the thread the reply arrives on, and only the function it returns
			// moves to the game thread. If this already is the game thread, that function runs at
			// once.
			OrlixAIAccountHttp::RunOnGameThread(Liveness, ReadReply(Response, bConnected));
		};
		if (!OrlixAIAccountHttp::ProcessRequest(Request, Liveness, ReadAndDeliver))
		{
			// This happens inside the call, so on the game thread the caller's callback can run
			// before BeginDeviceLogin or PollOnce has returned.
			ReadAndDeliver(nullptr, false);
		}
	}

	/** The body of a 2xx response as a JSON object; null when there is none. */
	TSharedPtr<FJsonObject> AuthParseObject(const FHttpResponsePtr& Response)
	{
		// Checks neither the pointer nor the status code; callers must have done both before.
		TSharedPtr<FJsonObject> Object;
		if (!FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Response->GetContentAsString()), Object))
		{
			return nullptr;
		}
		return Object;
	}

	FString AuthPrettyJson(const TSharedRef<FJsonObject>& Object)
	{
		FString Text;
		FJsonSerializer::Serialize(Object, TJsonWriterFactory<>::Create(&Text));
		return Text;
	}

	TArray<TPair<FString, FString>> AuthJsonPostHeaders()
	{
		return {{TEXT("Content-Type"), TEXT("application/json")}, {TEXT("Accept"), TEXT("application/json")}};
	}

	FString AuthPluginVersion()
	{
		const TSharedPtr<IPlugin> Plugin = IPluginManager::Get().FindPlugin(TEXT("OrlixAI"));
		return Plugin.IsValid() ? Plugin->GetDescriptor().VersionName : FString();
	}

	// Each failure returns early with a text in Error. bOk is set only at the end, once the code,
	// the confirm number and the verification address are all there.
	OrlixAIAuth::FStartResult AuthReadStartReply(const FHttpResponsePtr& Response, bool bConnected)
	{
		OrlixAIAuth::FStartResult Result;
		if (!bConnected || !Response.IsValid())
		{
			Result.Error = TEXT("Network error contacting Orlix backend.");
			return Result;
		}
		if (!EHttpResponseCodes::IsOk(Response->GetResponseCode()))
		{
			Result.Error = FString::Printf(TEXT("Backend HTTP %d."), Response->GetResponseCode());
			return Result;
		}
		const TSharedPtr<FJsonObject> Object = AuthParseObject(Response);
		if (!Object.IsValid())
		{
			Result.Error = TEXT("Malformed response from backend.");
			return Result;
		}
		Object->TryGetStringField(TEXT("code"), Result.Code);
		Object->TryGetStringField(TEXT("confirm_number"), Result.ConfirmNumber);
		Object->TryGetStringField(TEXT("verification_url"), Result.VerificationUrl);
		Object->TryGetNumberField(TEXT("expires_in_seconds"), Result.ExpiresInSeconds);
		// The 2 stands when the reply names no interval, since a failed TryGetNumberField leaves
		// the variable alone. The clamp below raises 0 or a negative number to 1 and keeps 5 as 5,
		// so the caller is not told to poll without a pause.
		int32 PollInterval = 2;
		Object->TryGetNumberField(TEXT("poll_interval_seconds"), PollInterval);
		Result.PollIntervalSeconds = PollInterval <= 1 ? 1 : PollInterval;
		if (Result.Code.IsEmpty() || Result.ConfirmNumber.IsEmpty() || Result.VerificationUrl.IsEmpty())
		{
			Result.Error = TEXT("Backend response missing code, confirm_number, or verification_url.");
			return Result;
		}
		Result.bOk = true;
		return Result;
	}

	OrlixAIAuth::FPollResult AuthReadPollReply(const FHttpResponsePtr& Response, bool bConnected)
	{
		OrlixAIAuth::FPollResult Result;
		if (!bConnected || !Response.IsValid())
		{
			Result.Error = TEXT("Network error.");
			return Result;
		}
		const int32 Code = Response->GetResponseCode();
		// These two codes say something about the login code itself, so they become a status
		// without an error text. They have to be handled before the IsOk test, which would report
		// them as plain HTTP errors.
		if (Code == 410 || Code == 404)
		{
			Result.Status = Code == 410 ? OrlixAIAuth::EPollStatus::Expired : OrlixAIAuth::EPollStatus::NotFound;
			return Result;
		}
		if (!EHttpResponseCodes::IsOk(Code))
		{
			Result.Error = FString::Printf(TEXT("Backend HTTP %d."), Code);
			return Result;
		}
		const TSharedPtr<FJsonObject> Object = AuthParseObject(Response);
		if (!Object.IsValid())
		{
			Result.Error = TEXT("Malformed response.");
			return Result;
		}
		FString Status;
		Object->TryGetStringField(TEXT("status"), Status);
		if (Status.Equals(TEXT("pending"), ESearchCase::IgnoreCase))
		{
			Result.Status = OrlixAIAuth::EPollStatus::Pending;
		}
		else if (Status.Equals(TEXT("claimed"), ESearchCase::IgnoreCase))
		{
			FString Token;
			// The token is checked before the status is set, so a result marked Claimed has a
			// token.
			if (!Object->TryGetStringField(TEXT("token"), Token) || Token.IsEmpty())
			{
				Result.Error = TEXT("Claimed response missing token.");
				return Result;
			}
			Result.Status = OrlixAIAuth::EPollStatus::Claimed;
			Result.Session.Token = Token;
			// The machine id comes from this computer, not from the reply; GetMachineId creates
			// and stores one if there is none yet.
			Result.Session.MachineId = OrlixAIAuth::GetMachineId();
			const TSharedPtr<FJsonObject>* User = nullptr;
			// The user details are optional here: without them the session has its token and the
			// names stay empty.
			if (Object->TryGetObjectField(TEXT("user"), User))
			{
				(*User)->TryGetStringField(TEXT("id"), Result.Session.UserId);
				(*User)->TryGetStringField(TEXT("email"), Result.Session.Email);
				(*User)->TryGetStringField(TEXT("display_name"), Result.Session.DisplayName);
			}
		}
		else
		{
			// A reply without a status also ends here, with an empty name in the message.
			Result.Error = FString::Printf(TEXT("Unexpected status: %s"), *Status);
		}
		return Result;
	}

	/** Reads a /auth/plugin/me reply; hands a valid one's telemetry switches and acknowledgement to telemetry. */
	OrlixAIAuth::EValidateResult AuthReadValidation(const FHttpResponsePtr& Response, bool bConnected, const FOrlixAIAuthSession& Loaded, FOrlixAIAuthSession& OutSession)
	{
		using OrlixAIAuth::EValidateResult;
		// The transient failures below return with this copy, so during an outage the caller still
		// gets the stored session.
		OutSession = Loaded;
		if (!bConnected || !Response.IsValid())
		{
			UE_LOG(LogOrlixAIAuth, Warning, TEXT("ValidateSession: network error."));
			return EValidateResult::TransientFailure;
		}
		const int32 Code = Response->GetResponseCode();
		// Only 401 deletes the stored sign-in. Other error codes, such as 403 or 503, count as
		// transient and leave the file alone.
		if (Code == 401)
		{
			UE_LOG(LogOrlixAIAuth, Log, TEXT("ValidateSession: 401 — clearing session."));
			OrlixAIAuth::ClearSession();
			OutSession = FOrlixAIAuthSession();
			return EValidateResult::Invalid;
		}
		if (!EHttpResponseCodes::IsOk(Code))
		{
			UE_LOG(LogOrlixAIAuth, Warning, TEXT("ValidateSession: HTTP %d — transient failure."), Code);
			return EValidateResult::TransientFailure;
		}
		const TSharedPtr<FJsonObject> Object = AuthParseObject(Response);
		if (!Object.IsValid())
		{
			UE_LOG(LogOrlixAIAuth, Warning, TEXT("ValidateSession: malformed JSON response — transient failure."));
			return EValidateResult::TransientFailure;
		}
		const TSharedPtr<FJsonObject>* User = nullptr;
		// A 2xx reply without a usable user does not confirm the token, but neither does it reject
		// it, so the stored session is kept.
		if (!Object->TryGetObjectField(TEXT("user"), User))
		{
			UE_LOG(LogOrlixAIAuth, Warning, TEXT("ValidateSession: response missing 'user' object — transient failure."));
			return EValidateResult::TransientFailure;
		}
		FString UserId;
		if (!(*User)->TryGetStringField(TEXT("id"), UserId) || UserId.IsEmpty())
		{
			UE_LOG(LogOrlixAIAuth, Warning, TEXT("ValidateSession: response missing user.id — transient failure."));
			return EValidateResult::TransientFailure;
		}
		// Starts again from the token and machine id, so an email or display name missing from the
		// reply ends up empty and is not carried over. The refreshed session goes to the caller
		// and is not written to the file here.
		OutSession = FOrlixAIAuthSession{Loaded.Token, Loaded.MachineId, UserId};
		(*User)->TryGetStringField(TEXT("email"), OutSession.Email);
		(*User)->TryGetStringField(TEXT("display_name"), OutSession.DisplayName);

		// The order must match SwitchKeys and the arguments of UpdatePrefs. A switch that is
		// missing or not a boolean stays on, so a reply that holds only "errors": false turns off
		// the third one alone.
		bool Switches[] = {true, true, true, true};
		const TCHAR* const SwitchKeys[] = {TEXT("runs"), TEXT("tool_calls"), TEXT("errors"), TEXT("crashes")};
		const TSharedPtr<FJsonObject>* Telemetry = nullptr;
		if (Object->TryGetObjectField(TEXT("telemetry"), Telemetry))
		{
			for (int32 Index = 0; Index < 4; ++Index)
			{
				if ((*Telemetry)->HasTypedField<EJson::Boolean>(SwitchKeys[Index]))
				{
					Switches[Index] = (*Telemetry)->GetBoolField(SwitchKeys[Index]);
				}
			}
			FString ConsentedAt;
			// Consent means a non-empty string. A null, a missing field or another type reads as
			// not given.
			const bool bConsented = (*Telemetry)->HasTypedField<EJson::String>(TEXT("consented_at")) && !(*Telemetry)->GetStringField(TEXT("consented_at")).IsEmpty();
			OrlixAITelemetry::UpdateConsent(bConsented);
		}
		// Runs without a telemetry object too, with all four switches on; the consent is then left
		// unchanged.
		OrlixAITelemetry::UpdatePrefs(Switches[0], Switches[1], Switches[2], Switches[3]);
		return EValidateResult::Valid;
	}
}

namespace OrlixAIAuth
{
	void RunOnGameThread(TFunction<void()> Function)
	{
		OrlixAIAccountHttp::RunOnGameThread(OrlixAIAccountHttp::FLiveness::Capture(), MoveTemp(Function));
	}

	void ApplyVercelBypass(const TSharedRef<IHttpRequest, ESPMode::ThreadSafe>& Request)
	{
		const FString Bypass = FPlatformMisc::GetEnvironmentVariable(TEXT("ORLIX_VERCEL_BYPASS"));
		if (!Bypass.IsEmpty())
		{
			Request->SetHeader(TEXT("x-vercel-protection-bypass"), Bypass);
		}
	}

	// First step of the login. The Code in the result is what the caller passes to PollOnce, and
	// PollIntervalSeconds is the wait between those calls.
	void BeginDeviceLogin(FStartCallback OnComplete)
	{
		const TSharedRef<FJsonObject> MachineHint = MakeShared<FJsonObject>();
		MachineHint->SetStringField(TEXT("machine_id"), GetMachineId());
		MachineHint->SetStringField(TEXT("os"), TEXT("mac"));
		MachineHint->SetStringField(TEXT("hostname"), FPlatformProcess::ComputerName());
		MachineHint->SetStringField(TEXT("plugin_version"), AuthPluginVersion());
		const TSharedRef<FJsonObject> Body = MakeShared<FJsonObject>();
		Body->SetObjectField(TEXT("machine_hint"), MachineHint);

		const FAuthHttpRequestRef Request = AuthMakeRequest(TEXT("POST"), TEXT("/auth/plugin/start"), AuthJsonPostHeaders());
		Request->SetContentAsString(AuthPrettyJson(Body));
		AuthSend(Request, [OnComplete = MoveTemp(OnComplete)](FHttpResponsePtr Response, bool bConnected) -> TFunction<void()> {
			const FStartResult Result = AuthReadStartReply(Response, bConnected);
			// The inner function holds its own copies of the callback and the result, because it
			// may run on the game thread after the outer one has gone.
			return [OnComplete, Result]() { OnComplete(Result); };
		});
	}

	// Sends a single question and does not repeat it: while the status is Pending the caller has
	// to call again.
	void PollOnce(const FString& Code, FPollCallback OnComplete)
	{
		const TSharedRef<FJsonObject> Body = MakeShared<FJsonObject>();
		Body->SetStringField(TEXT("code"), Code);
		const FAuthHttpRequestRef Request = AuthMakeRequest(TEXT("POST"), TEXT("/auth/plugin/poll"), AuthJsonPostHeaders());
		Request->SetContentAsString(AuthPrettyJson(Body));
		AuthSend(Request, [OnComplete = MoveTemp(OnComplete)](FHttpResponsePtr Response, bool bConnected) -> TFunction<void()> {
			const FPollResult Result = AuthReadPollReply(Response, bConnected);
			return [OnComplete, Result]() { OnComplete(Result); };
		});
	}

	void ValidateSession(FValidateCallback OnComplete)
	{
		// Wraps the callback so that the outcome is recorded first, and on the game thread for
		// replies to a request. A callback that goes on to call EnsureFreshValidSession then sees
		// the new result.
		FValidateCallback Deliver = [OnComplete = MoveTemp(OnComplete)](EValidateResult Result, const FOrlixAIAuthSession& Session) {
			AuthRecordValidation(Result, FPlatformTime::Seconds());
			OnComplete(Result, Session);
		};
		FOrlixAIAuthSession Loaded;
		if (!LoadSession(Loaded))
		{
			// Without a stored token no request is made, and the callback runs before
			// ValidateSession returns.
			Deliver(EValidateResult::Invalid, FOrlixAIAuthSession());
			return;
		}
		const FAuthHttpRequestRef Request = AuthMakeRequest(TEXT("GET"), TEXT("/auth/plugin/me"),
			{{TEXT("Authorization"), FString::Printf(TEXT("Bearer %s"), *Loaded.Token)}, {TEXT("Accept"), TEXT("application/json")}});
		// Loaded is captured by copy, so the reply is matched with the session whose token was
		// sent, even if another one has been saved meanwhile.
		AuthSend(Request, [Deliver = MoveTemp(Deliver), Loaded](FHttpResponsePtr Response, bool bConnected) -> TFunction<void()> {
			FOrlixAIAuthSession Session;
			const EValidateResult Result = AuthReadValidation(Response, bConnected, Loaded, Session);
			return [Deliver, Result, Session]() { Deliver(Result, Session); };
		});
	}

	void EnsureFreshValidSession(double MaxAgeSeconds, FValidateCallback OnComplete)
	{
		// Only a Valid result counts as fresh, so a recorded transient failure leads to a new
		// request. With a maximum age of 300, a validation at second 1000 is still used at 1299
		// and repeated at 1300.
		const bool bFresh = GCachedResult == static_cast<int32>(EValidateResult::Valid) && GLastValidationTime > 0.0
			&& FPlatformTime::Seconds() - GLastValidationTime < MaxAgeSeconds;
		if (!bFresh)
		{
			ValidateSession(MoveTemp(OnComplete));
			return;
		}
		FOrlixAIAuthSession Session;
		LoadSession(Session);
		RunOnGameThread([OnComplete = MoveTemp(OnComplete), Session]() { OnComplete(EValidateResult::Valid, Session); });
	}

	void AcceptTelemetryConsent(FConsentCallback OnComplete)
	{
		FOrlixAIAuthSession Loaded;
		if (!LoadSession(Loaded))
		{
			OnComplete(false);
			return;
		}
		const FAuthHttpRequestRef Request = AuthMakeRequest(TEXT("POST"), TEXT("/auth/plugin/telemetry/consent"),
			{{TEXT("Authorization"), FString::Printf(TEXT("Bearer %s"), *Loaded.Token)}, {TEXT("Accept"), TEXT("application/json")},
				{TEXT("Content-Type"), TEXT("application/json")}});
		AuthSend(Request, [OnComplete = MoveTemp(OnComplete)](FHttpResponsePtr Response, bool bConnected) -> TFunction<void()> {
			// 0 stands for no response at all, which the warning below then logs as the HTTP code.
			const int32 Status = Response.IsValid() ? Response->GetResponseCode() : 0;
			const bool bOk = bConnected && Response.IsValid() && EHttpResponseCodes::IsOk(Status);
			if (bOk)
			{
				// Applied while the reply is read, so telemetry has the consent before OnComplete
				// runs and need not wait for the next validation.
				OrlixAITelemetry::UpdateConsent(true);
			}
			else
			{
				UE_LOG(LogOrlixAIAuth, Warning, TEXT("AcceptTelemetryConsent: failed (net_ok=%d http=%d)"), bConnected ? 1 : 0, Status);
			}
			return [OnComplete, bOk]() { OnComplete(bOk); };
		});
	}
}
