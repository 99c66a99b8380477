/*
 * Runs the plug-in's life cycle and fills its configuration. Start-up publishes a liveness token,
 * settles leftover update files and old sessions, and then builds Config in layers: API keys, the
 * settings file, and last the environment overrides. Only after that do the HTTP server, the
 * editor UI, the diff highlighting and telemetry start. Shutdown drops the token first, then stops
 * outstanding work before it removes the UI and the server. The path helpers all derive from
 * GetConfigDir and return an empty string when no home folder is known, which the load and save
 * code treats as having no file.
 */
#include "OrlixAIModule.h"
#include "Account/OrlixAIAccountHttp.h"
#include "OrlixAITelemetry.h"
#include "OrlixAIUpdater.h"
#include "OrlixAIAgent.h"
#include "OrlixAIFileUtils.h"
#include "OrlixAIKeyStore.h"
#include "OrlixAILayoutCommands.h"
#include "OrlixAILog.h"
#include "OrlixAISessionStorage.h"
#include "OrlixAIStyle.h"
#include "OrlixAIUtils.h"
#include "RunControl/OrlixAIDiffNodeFactory.h"

#include "Dom/JsonObject.h"
#include "EdGraphUtilities.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformMisc.h"
#include "HAL/PlatformProcess.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Misc/ScopeLock.h"
#include "Modules/ModuleManager.h"
#include "Policies/PrettyJsonPrintPolicy.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"

namespace
{
	FString GetEnv(const TCHAR* Name)
	{
		return FPlatformMisc::GetEnvironmentVariable(Name);
	}

	/** The trimmed value of Name, or of SecondName when the first is empty after trimming. */
	FString GetTrimmedEnv(const TCHAR* Name, const TCHAR* SecondName = nullptr)
	{
		FString Value = GetEnv(Name).TrimStartAndEnd();
		if (Value.IsEmpty() && SecondName)
		{
			Value = GetEnv(SecondName).TrimStartAndEnd();
		}
		return Value;
	}

	/** "1", "true", "yes", "on" and "0", "false", "no", "off", trimmed and ignoring case; anything else is unset. */
	TOptional<bool> ParseBoolString(const FString& Text)
	{
		const FString Word = Text.TrimStartAndEnd();
		for (const TCHAR* TrueWord : {TEXT("1"), TEXT("true"), TEXT("yes"), TEXT("on")})
		{
			if (Word.Equals(TrueWord, ESearchCase::IgnoreCase))
			{
				return true;
			}
		}
		for (const TCHAR* FalseWord : {TEXT("0"), TEXT("false"), TEXT("no"), TEXT("off")})
		{
			if (Word.Equals(FalseWord, ESearchCase::IgnoreCase))
			{
				return false;
			}
		}
		// Unset is kept apart from false so that a caller can warn about a word it does not know
		// instead of reading it as "off".
		return {};
	}

	/** The leading decimal integer (digits after an optional sign), saturated to int32; no digits give 0. */
	int32 ParseLeadingInteger(const FString& Text)
	{
		int32 Index = 0;
		const bool bNegative = Text.Len() > 0 && Text[0] == '-';
		if (Text.Len() > 0 && (Text[0] == '-' || Text[0] == '+'))
		{
			++Index;
		}
		int64 Value = 0;
		for (; Index < Text.Len() && FChar::IsDigit(Text[Index]); ++Index)
		{
			// The running value stops at 2147483648, one above MAX_int32, so a long run of digits
			// cannot overflow int64 and a negative number can still reach MIN_int32. "99999999999"
			// gives 2147483647, and "12abc" gives 12.
			Value = FMath::Min<int64>(Value * 10 + (Text[Index] - '0'), static_cast<int64>(MAX_int32) + 1);
		}
		return static_cast<int32>(FMath::Clamp<int64>(bNegative ? -Value : Value, MIN_int32, MAX_int32));
	}

	/**
	 * One provider's API key: the environment variable when it is set (a stored key is then ignored, with the
	 * warning given), else the key from the encrypted store.
	 */
	void ReadProviderKey(FString& OutKey, const TCHAR* VariableName, bool (*HasStoredKey)(), bool (*LoadStoredKey)(FString&), const TCHAR* IgnoredStoredKeyWarning)
	{
		OutKey = GetEnv(VariableName);
		if (OutKey.IsEmpty())
		{
			LoadStoredKey(OutKey);
		}
		else if (HasStoredKey())
		{
			UE_LOG(LogOrlixAI, Warning, TEXT("%s"), IgnoredStoredKeyWarning);
		}
	}

	// A null result has two causes, which bOutFileRead tells apart: false means there was no file
	// to read, true means its text did not parse. LoadSettings warns only about the second.
	TSharedPtr<FJsonObject> ReadSettingsObject(const FString& Path, bool& bOutFileRead)
	{
		FString Text;
		bOutFileRead = !Path.IsEmpty() && OrlixAIFileUtils::LoadFileToStringWithin(Text, Path, OrlixAIFileUtils::MaxTextFileBytes);
		TSharedPtr<FJsonObject> Object;
		if (bOutFileRead)
		{
			FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Object);
		}
		return Object;
	}

	// The lock guards the weak pointer below, which StartupModule writes and GetRunningAliveToken
	// copies. Being weak, it does not keep the token alive once the module resets its own
	// reference.
	FCriticalSection ModuleRunningAliveTokenLock;
	TWeakPtr<uint8, ESPMode::ThreadSafe> ModuleRunningAliveToken;
}

// Loads the module if it is not loaded yet, which runs StartupModule, and asserts if that fails.
FOrlixAIModule& FOrlixAIModule::Get()
{
	return FModuleManager::LoadModuleChecked<FOrlixAIModule>(TEXT("OrlixAI"));
}

void FOrlixAIModule::StartupModule()
{
	UE_LOG(LogOrlixAI, Log, TEXT("Orlix starting up..."));
	// The stored 0 carries no meaning; only the token's lifetime does. It is published before
	// direct calls are opened, so that whatever they start can already find it.
	AliveToken = MakeShared<uint8, ESPMode::ThreadSafe>(0);
	{
		FScopeLock Lock(&ModuleRunningAliveTokenLock);
		ModuleRunningAliveToken = AliveToken;
	}
	OpenDirectCalls();

	// Settles what an earlier update left (an interrupted apply rolled back) before anything reads the plug-in's files.
	FOrlixAIUpdater::CleanupStaleFiles();
	SweepSessions();
	// These three steps must keep their order, since each may overwrite what the one before put in
	// Config. With effort "high" in the settings file and ORLIXAI_EVAL_EFFORT=low, the session
	// runs at low.
	ReadEnvironmentKeys();
	LoadSettings();
	ApplyEvaluationOverrides();

	UE_LOG(LogOrlixAI, Log, TEXT("Orlix ready: model=%s, thinking=%s"), *Config.Model, *FOrlixAIAgent::ThinkingModeToString(Config.ThinkingMode));
	UE_LOG(LogOrlixAI, Log, TEXT("Settings: budget=%d, effort=%s"), Config.ThinkingBudgetTokens, *FOrlixAIAgent::EffortLevelToString(Config.EffortLevel));

	StartHttpServer();

	// The style set comes first because the layout commands, registered next, look up their icons
	// in it.
	FOrlixAIStyle::Initialize();
	FOrlixAILayoutCommands::Register();
	RegisterTabSpawner();
	RegisterToolbarButton();
	RegisterBlueprintEditorExtension();

	// The factory is in place before the states it highlights are read back.
	DiffNodeFactory = MakeShared<FOrlixAIDiffNodeFactory>();
	FEdGraphUtilities::RegisterVisualNodeFactory(DiffNodeFactory);
	LoadDiffStates();

	OrlixAITelemetry::Initialize();
}

void FOrlixAIModule::ShutdownModule()
{
	UE_LOG(LogOrlixAI, Log, TEXT("Orlix shutting down..."));
	// Dropped before any teardown, so that a holder of the weak token sees the module as gone
	// while the rest is still being taken apart.
	AliveToken.Reset();
	CloseDirectCalls();
	OrlixAITelemetry::Shutdown();
	AbortAgent();
	Panels.Empty();
	// No completion of the account client, telemetry or the updater may run once the module's code is gone, and an
	// unpack or apply on a worker must not outlive it either.
	OrlixAIAccountHttp::CancelOutstandingRequests();
	FOrlixAIUpdater::WaitForPendingWork();

	if (DiffNodeFactory)
	{
		// The graph editor's registry holds its own shared reference, so resetting the pointer
		// here would not be enough: the factory would stay in use after its code was unloaded.
		FEdGraphUtilities::UnregisterVisualNodeFactory(DiffNodeFactory);
		DiffNodeFactory.Reset();
	}

	// The tab spawner, the editor extension and the toolbar button go before the commands and the
	// style, which are released in the reverse of their start-up order.
	UnregisterTabSpawner();
	UnregisterBlueprintEditorExtension();
	UnregisterToolbarButton();
	FOrlixAILayoutCommands::Unregister();
	FOrlixAIStyle::Shutdown();

	StopHttpServer();
}

void FOrlixAIModule::SweepSessions()
{
	constexpr int32 DefaultRetentionDays = 30;
	const FString Value = GetEnv(TEXT("ORLIXAI_SESSION_RETENTION_DAYS"));
	int32 RetentionDays = DefaultRetentionDays;
	// IsNumeric also accepts a sign and a decimal point, so "7.5" gives 7 days and "-3" is raised
	// to 0. An unset variable keeps the default without a warning.
	if (Value.IsNumeric())
	{
		RetentionDays = FMath::Max(0, ParseLeadingInteger(Value));
	}
	else if (!Value.IsEmpty())
	{
		UE_LOG(LogOrlixAI, Warning, TEXT("ORLIXAI_SESSION_RETENTION_DAYS=%s not numeric; using default 30"), *Value);
	}
	const FOrlixAISessionStorage::FSweepResult Result = FOrlixAISessionStorage::SweepExpiredSessions(FOrlixAISessionStorage::GetSessionsDirectory(), RetentionDays);
	UE_LOG(LogOrlixAI, Log, TEXT("Session sweep: deleted=%d, kept=%d, rechmodded=%d (retention=%dd)"), Result.Deleted, Result.Kept, Result.Rechmodded, RetentionDays);
}

void FOrlixAIModule::ReadEnvironmentKeys()
{
	ReadProviderKey(Config.AnthropicApiKey, TEXT("ANTHROPIC_API_KEY"), &OrlixAIKeyStore::HasAnthropicKey, &OrlixAIKeyStore::LoadAnthropicKey,
		TEXT("ANTHROPIC_API_KEY env var is set; ignoring stored Anthropic key. Unset the env var to use the key from /login."));
	// The plaintext file is consulted only when neither the environment nor the encrypted store
	// gave a key, so it cannot override either of them.
	if (Config.AnthropicApiKey.IsEmpty())
	{
		MigrateLegacyKeyFile();
	}
	if (Config.AnthropicApiKey.IsEmpty())
	{
		UE_LOG(LogOrlixAI, Warning, TEXT("No API key found (checked ANTHROPIC_API_KEY env var and encrypted keystore)"));
	}

	ReadProviderKey(Config.OpenAIApiKey, TEXT("OPENAI_API_KEY"), &OrlixAIKeyStore::HasOpenAIKey, &OrlixAIKeyStore::LoadOpenAIKey,
		TEXT("OPENAI_API_KEY env var is set; ignoring stored OpenAI key. Unset the env var to use the key from /login."));

	const FString CodexProxyUrl = GetEnv(TEXT("ORLIXAI_CODEX_PROXY_URL"));
	// An unset variable leaves the value Config already has; the key below follows the same rule.
	if (!CodexProxyUrl.IsEmpty())
	{
		Config.CodexProxyUrl = CodexProxyUrl;
	}
	const FString CodexProxyKey = GetEnv(TEXT("ORLIXAI_CODEX_PROXY_KEY"));
	if (!CodexProxyKey.IsEmpty())
	{
		Config.CodexProxyKey = CodexProxyKey;
	}

	ReadProviderKey(Config.MinimaxApiKey, TEXT("MINIMAX_API_KEY"), &OrlixAIKeyStore::HasMinimaxKey, &OrlixAIKeyStore::LoadMinimaxKey,
		TEXT("MINIMAX_API_KEY env var is set; ignoring stored MiniMax key. Unset the env var to use the key from /login."));
}

// Moves a key kept as plain text into the encrypted store and uses it for this session. Config is
// changed only after the store has accepted the key.
void FOrlixAIModule::MigrateLegacyKeyFile()
{
	const FString ConfigDir = GetConfigDir();
	if (ConfigDir.IsEmpty())
	{
		return;
	}
	// When the configuration folder is ".orlixai" itself, both paths name the same file.
	const FString PrimaryPath = GetCredentialsPath();
	const FString LegacyPath = GetLegacyCredentialsPath();
	FString Key;
	// The legacy location is read only if the primary file cannot be loaded.
	if (!OrlixAIFileUtils::LoadFileToStringWithin(Key, PrimaryPath, OrlixAIFileUtils::MaxTextFileBytes))
	{
		OrlixAIFileUtils::LoadFileToStringWithin(Key, LegacyPath, OrlixAIFileUtils::MaxTextFileBytes);
	}
	Key.TrimStartAndEndInline();
	// A key the store refuses stays where it is and is not used; the next start-up tries again.
	if (Key.IsEmpty() || !OrlixAIKeyStore::SaveAnthropicKey(Key))
	{
		return;
	}
	// Deletion waits until the store holds the key, so a failed save cannot lose it. The flags
	// make a missing file no error and let a read-only one be deleted; both paths are tried,
	// whichever the key came from.
	IFileManager::Get().Delete(*PrimaryPath, false, true);
	IFileManager::Get().Delete(*LegacyPath, false, true);
	Config.AnthropicApiKey = Key;
	UE_LOG(LogOrlixAI, Log, TEXT("Migrated plaintext API key to encrypted keystore"));
}

// Lets environment variables replace single settings for this run. Each block stands alone: a
// blank variable is skipped, and a value that is not understood is logged and leaves Config as
// LoadSettings made it.
void FOrlixAIModule::ApplyEvaluationOverrides()
{
	if (const FString Value = GetTrimmedEnv(TEXT("ORLIXAI_EVAL_MODEL")); !Value.IsEmpty())
	{
		const FString Resolved = FOrlixAIAgent::ResolveModelAlias(Value);
		if (!Resolved.IsEmpty())
		{
			Config.Model = Resolved;
			UE_LOG(LogOrlixAI, Log, TEXT("Eval model override: ORLIXAI_EVAL_MODEL=%s resolved to %s"), *Value, *Resolved);
		}
		else
		{
			UE_LOG(LogOrlixAI, Warning, TEXT("Ignoring unknown ORLIXAI_EVAL_MODEL='%s'"), *Value);
		}
	}

	if (const FString Value = GetTrimmedEnv(TEXT("ORLIXAI_EVAL_THINKING"), TEXT("ORLIXAI_EVAL_THINKING_MODE")); !Value.IsEmpty())
	{
		// Unlike the settings file, an unknown word here is refused rather than read as adaptive.
		const FString Word = Value.ToLower();
		TOptional<EThinkingMode> Mode;
		if (Word == TEXT("disabled") || Word == TEXT("off") || Word == TEXT("none"))
		{
			Mode = EThinkingMode::Disabled;
		}
		else if (Word == TEXT("enabled") || Word == TEXT("budget"))
		{
			Mode = EThinkingMode::Enabled;
		}
		else if (Word == TEXT("adaptive"))
		{
			Mode = EThinkingMode::Adaptive;
		}
		if (Mode.IsSet())
		{
			Config.ThinkingMode = Mode.GetValue();
			UE_LOG(LogOrlixAI, Log, TEXT("Eval thinking override: %s"), *FOrlixAIAgent::ThinkingModeToString(Config.ThinkingMode));
		}
		else
		{
			UE_LOG(LogOrlixAI, Warning, TEXT("Ignoring unknown ORLIXAI_EVAL_THINKING='%s' (expected disabled, enabled, or adaptive)"), *Value);
		}
	}

	if (const FString Value = GetTrimmedEnv(TEXT("ORLIXAI_EVAL_THINKING_BUDGET_TOKENS"), TEXT("ORLIXAI_EVAL_THINKING_BUDGET")); !Value.IsEmpty())
	{
		const int32 Budget = ParseLeadingInteger(Value);
		// Text without leading digits parses as 0, so this one test refuses "abc" along with zero
		// and negative budgets, while "8000 tokens" is accepted as 8000.
		if (Budget >= 1)
		{
			Config.ThinkingBudgetTokens = Budget;
			UE_LOG(LogOrlixAI, Log, TEXT("Eval thinking budget override: %d"), Budget);
		}
		else
		{
			UE_LOG(LogOrlixAI, Warning, TEXT("Ignoring invalid ORLIXAI_EVAL_THINKING_BUDGET_TOKENS='%s'"), *Value);
		}
	}

	if (const FString Value = GetTrimmedEnv(TEXT("ORLIXAI_EVAL_EFFORT"), TEXT("ORLIXAI_EVAL_EFFORT_LEVEL")); !Value.IsEmpty())
	{
		const TOptional<EEffortLevel> Level = FOrlixAIAgent::StringToEffortLevel(Value);
		if (Level.IsSet())
		{
			Config.EffortLevel = Level.GetValue();
			UE_LOG(LogOrlixAI, Log, TEXT("Eval effort override: %s"), *FOrlixAIAgent::EffortLevelToString(Config.EffortLevel));
		}
		else
		{
			UE_LOG(LogOrlixAI, Warning, TEXT("Ignoring unknown ORLIXAI_EVAL_EFFORT='%s' (expected low, medium, high, xhigh, or max)"), *Value);
		}
	}

	if (const FString Value = GetTrimmedEnv(TEXT("ORLIXAI_EVAL_FAST_MODE")); !Value.IsEmpty())
	{
		const TOptional<bool> bFast = ParseBoolString(Value);
		if (bFast.IsSet())
		{
			Config.bFastMode = bFast.GetValue();
			UE_LOG(LogOrlixAI, Log, TEXT("Eval fast mode override: %s"), Config.bFastMode ? TEXT("true") : TEXT("false"));
		}
		else
		{
			UE_LOG(LogOrlixAI, Warning, TEXT("Ignoring invalid ORLIXAI_EVAL_FAST_MODE='%s' (expected true/false)"), *Value);
		}
	}

	// Only ever turns fast mode on; "no" or garbage leave it as the settings and overrides made it.
	if (ParseBoolString(GetEnv(TEXT("ORLIXAI_FAST_MODE"))).Get(false))
	{
		Config.bFastMode = true;
		UE_LOG(LogOrlixAI, Log, TEXT("Fast mode force-enabled via ORLIXAI_FAST_MODE (2x token pricing)"));
	}
}

// Returns a copy taken under the lock, so it may be called off the game thread. The pointer does
// not pin before start-up has run or after shutdown has reset the token.
TWeakPtr<uint8, ESPMode::ThreadSafe> FOrlixAIModule::GetRunningAliveToken()
{
	FScopeLock Lock(&ModuleRunningAliveTokenLock);
	return ModuleRunningAliveToken;
}

// HOME is preferred over the platform's own answer. The older ".orlixai" folder is chosen only
// when it exists and ".orlix" does not; with neither present the result is ".orlix", which is not
// created here. The choice is made afresh on each call, so it can change once ".orlix" appears.
FString FOrlixAIModule::GetConfigDir()
{
	FString Home = GetEnv(TEXT("HOME"));
	if (Home.IsEmpty())
	{
		Home = FPlatformProcess::UserHomeDir();
	}
	if (Home.IsEmpty())
	{
		return FString();
	}
	const FString Preferred = Home / TEXT(".orlix");
	const FString Legacy = Home / TEXT(".orlixai");
	if (!IFileManager::Get().DirectoryExists(*Preferred) && IFileManager::Get().DirectoryExists(*Legacy))
	{
		return Legacy;
	}
	return Preferred;
}

FString FOrlixAIModule::GetCredentialsPath()
{
	const FString ConfigDir = GetConfigDir();
	return ConfigDir.IsEmpty() ? FString() : ConfigDir / TEXT("credentials");
}

FString FOrlixAIModule::GetLegacyCredentialsPath()
{
	const FString ConfigDir = GetConfigDir();
	// GetPath strips the last folder to get back to the home folder: "/home/u/.orlix" becomes
	// "/home/u", and the result is "/home/u/.orlixai/credentials".
	return ConfigDir.IsEmpty() ? FString() : FPaths::GetPath(ConfigDir) / TEXT(".orlixai") / TEXT("credentials");
}

FString FOrlixAIModule::GetSettingsPath()
{
	const FString ConfigDir = GetConfigDir();
	return ConfigDir.IsEmpty() ? FString() : ConfigDir / TEXT("settings.json");
}

// Overlays the settings file on Config field by field. A field that is absent or of an unusable
// type leaves the present value, so the defaults survive a partial file.
void FOrlixAIModule::LoadSettings()
{
	bool bFileRead = false;
	const TSharedPtr<FJsonObject> Settings = ReadSettingsObject(GetSettingsPath(), bFileRead);
	if (!bFileRead)
	{
		// A settings file that could not be loaded is not reported here, since a first run has
		// none.
		return;
	}
	if (!Settings.IsValid())
	{
		UE_LOG(LogOrlixAI, Warning, TEXT("Failed to parse settings.json"));
		return;
	}

	FString Text;
	if (Settings->TryGetStringField(TEXT("model"), Text) && !Text.IsEmpty())
	{
		const FString Resolved = FOrlixAIAgent::ResolveModelAlias(Text);
		if (!Resolved.IsEmpty())
		{
			Config.Model = Resolved;
		}
		else
		{
			UE_LOG(LogOrlixAI, Warning, TEXT("Unknown model '%s' in settings.json, using default"), *Text);
		}
	}
	if (Settings->TryGetStringField(TEXT("thinking_mode"), Text) && !Text.IsEmpty())
	{
		Config.ThinkingMode = FOrlixAIAgent::StringToThinkingMode(Text);
	}
	double Number = 0.0;
	if (Settings->TryGetNumberField(TEXT("thinking_budget_tokens"), Number) && Number > 0.0)
	{
		// A fraction such as 0.5 passes the test above, and the lower bound turns it into 1 rather
		// than a budget of zero. Values beyond int32 are saturated.
		Config.ThinkingBudgetTokens = FMath::Max(1, OrlixAIUtils::SaturateToInt32(Number));
	}
	if (Settings->TryGetStringField(TEXT("effort_level"), Text) && !Text.IsEmpty())
	{
		// An unknown effort word is dropped without a log line, unlike an unknown model.
		if (const TOptional<EEffortLevel> Level = FOrlixAIAgent::StringToEffortLevel(Text); Level.IsSet())
		{
			Config.EffortLevel = Level.GetValue();
		}
	}
	// The TryGet calls write to their target only when the field is found and converts, so Config
	// can be passed directly.
	Settings->TryGetBoolField(TEXT("fast_mode"), Config.bFastMode);
	Settings->TryGetBoolField(TEXT("onboarding_dismissed"), Config.bOnboardingDismissed);
	Settings->TryGetBoolField(TEXT("codex_notice_seen"), Config.bCodexNoticeSeen);
	Settings->TryGetStringField(TEXT("plan_editor"), Config.PlanEditor);
}

void FOrlixAIModule::SaveSettings()
{
	const FString Path = GetSettingsPath();
	bool bFileRead = false;
	// The file is read again and updated in place, so that fields this module does not know
	// survive a save. When it is missing or does not parse, the save starts from an empty object.
	TSharedPtr<FJsonObject> Settings = ReadSettingsObject(Path, bFileRead);
	if (!Settings.IsValid())
	{
		Settings = MakeShared<FJsonObject>();
	}

	Settings->SetStringField(TEXT("model"), Config.Model);
	Settings->SetStringField(TEXT("thinking_mode"), FOrlixAIAgent::ThinkingModeToString(Config.ThinkingMode));
	Settings->SetNumberField(TEXT("thinking_budget_tokens"), Config.ThinkingBudgetTokens);
	Settings->SetStringField(TEXT("effort_level"), FOrlixAIAgent::EffortLevelToString(Config.EffortLevel));
	Settings->SetBoolField(TEXT("fast_mode"), Config.bFastMode);
	Settings->SetBoolField(TEXT("onboarding_dismissed"), Config.bOnboardingDismissed);
	Settings->SetBoolField(TEXT("codex_notice_seen"), Config.bCodexNoticeSeen);
	Settings->SetStringField(TEXT("plan_editor"), Config.PlanEditor);

	FString Text;
	const TSharedRef<TJsonWriter<TCHAR, TPrettyJsonPrintPolicy<TCHAR>>> Writer = TJsonWriterFactory<TCHAR, TPrettyJsonPrintPolicy<TCHAR>>::Create(&Text);
	FJsonSerializer::Serialize(Settings.ToSharedRef(), Writer);

	// The chain stops at the first failure: no path, then no folder, then no file. The text goes
	// to an owner-only temporary file that is renamed over the old one, so a reader finds either
	// the old settings or the new ones whole. It is written as plain ASCII, or as UTF-16 with a
	// byte order mark if any character needs it.
	const bool bSaved = !Path.IsEmpty()
		&& OrlixAIFileUtils::MakePrivateDirectoryTree(FPaths::GetPath(Path))
		&& OrlixAIFileUtils::SaveStringAtomically(Text, Path, OrlixAIFileUtils::ETextEncoding::AsciiOrUtf16, true);
	if (bSaved)
	{
		UE_LOG(LogOrlixAI, Log, TEXT("Saved settings to %s"), *Path);
	}
	else
	{
		UE_LOG(LogOrlixAI, Warning, TEXT("Failed to save settings to %s"), *Path);
	}
}

// The name must stay "OrlixAI": Get and the Blueprint tab factory look the module up by it.
IMPLEMENT_MODULE(FOrlixAIModule, OrlixAI)
