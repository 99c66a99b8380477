#include "Account/OrlixAIAuth.h"

#include "Dom/JsonObject.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformMisc.h"
#include "HAL/PlatformTime.h"
#include "Misc/FileHelper.h"
#include "Misc/Guid.h"
#include "Misc/Paths.h"
#include "OrlixAIFileUtils.h"
#include "OrlixAILog.h"
#include "OrlixAIModule.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"

namespace
{
	// Outcome of the last session validation: 0 valid, 1 invalid. Game thread only.
	constexpr int32 AuthValidateResultValid = 0;
	constexpr int32 AuthValidateResultInvalid = 1;
	int32 GCachedResult = AuthValidateResultInvalid;
	double GLastValidationTime = 0.0;

	constexpr const TCHAR* AuthProductionHost = TEXT("orlix.ai");

	const TCHAR* const AuthSessionKeys[] = {TEXT("token"), TEXT("machine_id"), TEXT("user_id"), TEXT("email"), TEXT("display_name")};

	TArray<FString*> AuthSessionFields(FOrlixAIAuthSession& Session)
	{
		return {&Session.Token, &Session.MachineId, &Session.UserId, &Session.Email, &Session.DisplayName};
	}

	/** The host part of an origin, lower-case, with any port. */
	FString AuthHostOfOrigin(const FString& Origin)
	{
		FString Host = Origin;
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
			Host.LeftInline(Slash);
		}
		return Host.TrimStartAndEnd().ToLower();
	}

	bool AuthSaveOwnerOnly(const FString& Text, const FString& Path)
	{
		return OrlixAIFileUtils::MakePrivateDirectoryTree(FPaths::GetPath(Path))
			&& OrlixAIFileUtils::SaveStringAtomically(Text, Path, OrlixAIFileUtils::ETextEncoding::AsciiOrUtf16, true);
	}
}

namespace OrlixAIAuth
{
	const TCHAR* const ProductionBackendUrl = TEXT("https://orlix.ai");

	FString GetBackendUrl()
	{
		const FString Override = FPlatformMisc::GetEnvironmentVariable(TEXT("ORLIX_BACKEND_URL"));
		return Override.IsEmpty() ? FString(ProductionBackendUrl) : Override;
	}

	FString CredentialsPath()
	{
		const FString Host = AuthHostOfOrigin(GetBackendUrl());
		FString FileName = TEXT("credentials.json");
		if (!Host.IsEmpty() && !Host.Equals(AuthProductionHost, ESearchCase::IgnoreCase))
		{
			FString Slug;
			for (int32 Index = 0; Index < Host.Len(); ++Index)
			{
				const TCHAR Char = Host[Index];
				const bool bKept = (Char < 128 && FChar::IsAlnum(Char)) || Char == TEXT('-') || Char == TEXT('.');
				Slug.AppendChar(bKept ? Char : TEXT('-'));
			}
			FileName = FString::Printf(TEXT("credentials-%s.json"), *Slug);
		}
		return FPaths::Combine(FOrlixAIModule::GetConfigDir(), FileName);
	}

	FString GetMachineId()
	{
		const FString Path = FPaths::Combine(FOrlixAIModule::GetConfigDir(), TEXT("machine_id"));
		FString Stored;
		if (FFileHelper::LoadFileToString(Stored, *Path) && !Stored.TrimStartAndEnd().IsEmpty())
		{
			return Stored.TrimStartAndEnd();
		}
		const FString NewId = FGuid::NewGuid().ToString(EGuidFormats::DigitsWithHyphensLower);
		if (FOrlixAIModule::GetConfigDir().IsEmpty() || !AuthSaveOwnerOnly(NewId, Path))
		{
			UE_LOG(LogOrlixAIAuth, Warning, TEXT("Failed to persist machine_id at %s"), *Path);
		}
		return NewId;
	}

	bool HasSession()
	{
		return !FOrlixAIModule::GetConfigDir().IsEmpty() && FPaths::FileExists(CredentialsPath());
	}

	bool LoadSession(FOrlixAIAuthSession& OutSession)
	{
		OutSession = FOrlixAIAuthSession();
		FString Text;
		if (FOrlixAIModule::GetConfigDir().IsEmpty() || !FFileHelper::LoadFileToString(Text, *CredentialsPath()))
		{
			return false;
		}
		TSharedPtr<FJsonObject> Object;
		if (!FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Object) || !Object.IsValid())
		{
			return false;
		}
		TArray<FString*> Fields = AuthSessionFields(OutSession);
		for (int32 Index = 0; Index < Fields.Num(); ++Index)
		{
			Object->TryGetStringField(AuthSessionKeys[Index], *Fields[Index]);
		}
		return !OutSession.Token.IsEmpty();
	}

	bool SaveSession(const FOrlixAIAuthSession& Session)
	{
		if (Session.Token.IsEmpty())
		{
			return false;
		}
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
		GLastValidationTime = FPlatformTime::Seconds();
		GCachedResult = AuthValidateResultValid;
		return true;
	}

	bool ClearSession()
	{
		if (FOrlixAIModule::GetConfigDir().IsEmpty())
		{
			return true;
		}
		const FString Path = CredentialsPath();
		return !FPaths::FileExists(Path) || IFileManager::Get().Delete(*Path, false, true, true);
	}

	bool Logout()
	{
		GLastValidationTime = 0.0;
		GCachedResult = AuthValidateResultInvalid;
		return ClearSession();
	}

	FString JoinUrl(const FString& Origin, const FString& Path)
	{
		const bool bOriginSlash = Origin.EndsWith(TEXT("/"));
		const bool bPathSlash = Path.StartsWith(TEXT("/"));
		if (bOriginSlash && bPathSlash)
		{
			return Origin + Path.RightChop(1);
		}
		return bOriginSlash || bPathSlash ? Origin + Path : Origin + TEXT("/") + Path;
	}
}
