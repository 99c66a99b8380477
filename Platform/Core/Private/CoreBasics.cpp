#include "CoreMinimal.h"
#include "Misc/ITransaction.h"
#include "Misc/OutputDeviceRedirector.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <optional>
#include <random>
#include <string_view>
#include <unordered_map>
#include <vector>

bool FDebug::CheckVerifyFailedImpl2(const ANSICHAR* Expr, const ANSICHAR* File, int32 Line, const TCHAR* Format, ...)
{
	const FString Message(Format);
	std::fprintf(stderr, "Assertion failed: %s [%s:%d]%s%s\n", Expr, File, Line, Message.IsEmpty() ? "" : " ", TCHAR_TO_UTF8(*Message));
	std::fflush(stderr);
	std::abort();
}

namespace UE::Assert
{
	bool EnsureFailed(const char* Expr, const char* File, int Line, bool& bAlreadyReported)
	{
		if (!bAlreadyReported)
		{
			bAlreadyReported = true;
			UE_LOG(LogCore, Error, TEXT("Ensure condition failed: %hs [%hs:%d]"), Expr, File, Line);
		}
		return false;
	}
}

DEFINE_LOG_CATEGORY(LogTemp);
DEFINE_LOG_CATEGORY(LogCore);

namespace
{
	/** A name's text as it is looked up: a view, with its hash for the table it is looked up in, made once. */
	struct FNameLookup
	{
		std::u16string_view Text;
		size_t Hash;
	};

	/** FNV-1a over a spelling's units as they stand. */
	constexpr uint32 SpellingHashSeed = 2166136261u;
	uint32 HashSpellingUnit(uint32 Hash, char16_t Unit) { return (Hash ^ static_cast<uint32>(Unit)) * 16777619u; }
	uint32 HashSpelling(std::u16string_view Text)
	{
		uint32 Hash = SpellingHashSeed;
		for (const char16_t Unit : Text)
		{
			Hash = HashSpellingUnit(Hash, Unit);
		}
		return Hash;
	}

	uint32 HashFolded(std::u16string_view Text) { return UE::Core::Private::HashIgnoringCase(Text.data(), static_cast<int32>(Text.size())); }

	/** Hashes a kept text as a lookup of the same text was hashed; a lookup brings its hash, so it allocates no key. */
	template <uint32 (*HashText)(std::u16string_view)>
	struct TNameTextHash
	{
		using is_transparent = void;
		size_t operator()(const std::u16string& Text) const { return HashText(Text); }
		size_t operator()(const FNameLookup& Lookup) const { return Lookup.Hash; }
	};

	/** Compares a lookup with a kept text as memory, unit for unit. */
	struct FNameTextEqual
	{
		using is_transparent = void;
		static bool Same(std::u16string_view A, std::u16string_view B)
		{
			return A.size() == B.size() && FMemory::Memcmp(A.data(), B.data(), A.size() * sizeof(char16_t)) == 0;
		}
		bool operator()(const std::u16string& A, const std::u16string& B) const { return Same(A, B); }
		bool operator()(const FNameLookup& A, const std::u16string& B) const { return Same(A.Text, B); }
		bool operator()(const std::u16string& A, const FNameLookup& B) const { return Same(A, B.Text); }
	};

	/** What a spelling already made names: the name and the spelling it shows as. */
	struct FNameIds
	{
		int32 Index;
		int32 DisplayIndex;
	};

	struct FNameTable
	{
		std::mutex Mutex;
		// Kept in blocks that never move, as the engine keeps its name entries: a new name copies none of the others.
		std::deque<FString> Spellings{FString(TEXT("None"))};
		std::unordered_map<std::u16string, int32, TNameTextHash<HashFolded>, FNameTextEqual> IndexByFolded{{u"none", 0}};
		/** Every spelling made so far, so that a name made again as it was spelled before is found without folding. */
		std::unordered_map<std::u16string, FNameIds, TNameTextHash<HashSpelling>, FNameTextEqual> IdsBySpelling{{u"None", {0, 0}}};

		static FNameTable& Get()
		{
			static FNameTable Table;
			return Table;
		}
	};

	struct FConsoleOutputDevice final : FOutputDevice
	{
		void Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category) override
		{
			const ELogVerbosity::Type Level = static_cast<ELogVerbosity::Type>(Verbosity & ELogVerbosity::VerbosityMask);
			FString Line = Category.IsNone() ? FString() : Category.ToString() + TEXT(": ");
			if (Level <= ELogVerbosity::Warning)
			{
				Line += FString(ToString(Level)) + TEXT(": ");
			}
			Line += V;
			std::fprintf(stderr, "%s\n", TCHAR_TO_UTF8(*Line));
		}
	};

	struct FRedirectorState
	{
		std::recursive_mutex Mutex;
		std::vector<FOutputDevice*> Devices;
		FConsoleOutputDevice Console;
		FRedirectorState()
		{
			if (std::getenv("ORLIX_QUIET_LOG") == nullptr)
			{
				Devices.push_back(&Console);
			}
		}
	};

	FRedirectorState& RedirectorState()
	{
		static FRedirectorState State;
		return State;
	}

	std::mt19937& RandomEngine()
	{
		static std::mt19937 Engine(12345);
		return Engine;
	}
	std::mutex RandomMutex;
}

namespace
{
	/**
	 * The number a name's trailing "_<digits>" stands for, kept plus one, and the name's length without it; none when
	 * the digits are the whole name, start with a zero (other than a lone "0") or reach the int32 limit: such a name is
	 * kept whole.
	 */
	int32 SplitNameNumber(const TCHAR* Name, size_t& InOutLength)
	{
		constexpr size_t MaxDigits = 10;
		size_t Digits = 0;
		while (Digits < InOutLength && Name[InOutLength - Digits - 1] >= TEXT('0') && Name[InOutLength - Digits - 1] <= TEXT('9'))
		{
			++Digits;
		}
		const size_t FirstDigit = InOutLength - Digits;
		if (Digits == 0 || Digits == InOutLength || Digits > MaxDigits || Name[FirstDigit - 1] != TEXT('_') || (Digits > 1 && Name[FirstDigit] == TEXT('0')))
		{
			return NAME_NO_NUMBER_INTERNAL;
		}
		int64 Value = 0;
		for (size_t Position = FirstDigit; Position < InOutLength; ++Position)
		{
			Value = Value * 10 + (Name[Position] - TEXT('0'));
		}
		if (Value >= MAX_int32)
		{
			return NAME_NO_NUMBER_INTERNAL;
		}
		InOutLength = FirstDigit - 1;
		return static_cast<int32>(NAME_EXTERNAL_TO_INTERNAL(Value));
	}

	/**
	 * The ids of a plain name's spelling, added to the table unless FindType is FNAME_Find; none for an empty name
	 * and for a new one not to be added.
	 */
	std::optional<FNameIds> FindOrAddPlainName(std::u16string_view Plain, EFindName FindType)
	{
		if (Plain.empty())
		{
			return std::nullopt;
		}
		// Most names are made spelled as they were made before: such a spelling is found without folding it.
		const FNameLookup Spelling{Plain, HashSpelling(Plain)};
		FNameTable& Table = FNameTable::Get();
		std::lock_guard Lock(Table.Mutex);
		if (auto It = Table.IdsBySpelling.find(Spelling); It != Table.IdsBySpelling.end())
		{
			return It->second;
		}
		// A new spelling is looked up by its folded text. The folded text of a short name is made on the stack, so
		// that a name already in the table is found without allocating. Not in a buffer the thread keeps: names are
		// still made while statics are destroyed, after the main thread's own storage is gone.
		const size_t Length = Plain.size();
		constexpr size_t InlineLength = 128;
		char16_t InlineFolded[InlineLength];
		std::u16string LongFolded;
		char16_t* FoldedData = InlineFolded;
		if (Length > InlineLength)
		{
			LongFolded.resize(Length);
			FoldedData = LongFolded.data();
		}
		for (size_t Position = 0; Position < Length; ++Position)
		{
			FoldedData[Position] = FChar::ToLower(Plain[Position]);
		}
		const std::u16string_view FoldedText(FoldedData, Length);
		FNameIds Ids{0, 0};
		if (auto It = Table.IndexByFolded.find(FNameLookup{FoldedText, HashFolded(FoldedText)}); It != Table.IndexByFolded.end())
		{
			Ids.Index = It->second;
		}
		else if (FindType == FNAME_Find)
		{
			return std::nullopt;
		}
		else
		{
			Ids.Index = static_cast<int32>(Table.Spellings.size());
			Table.Spellings.emplace_back(static_cast<int32>(Length), Plain.data());
			Table.IndexByFolded.emplace(std::u16string(FoldedText), Ids.Index);
		}
		// None shows as "None" however it was spelled; other names keep their own spelling: the first one as the name
		// itself, another kept once, so that the name shows as it was spelled.
		if (Ids.Index != 0)
		{
			const FString& FirstSpelling = Table.Spellings[Ids.Index];
			if (FirstSpelling.Len() == static_cast<int32>(Length) && FMemory::Memcmp(*FirstSpelling, Plain.data(), Length * sizeof(TCHAR)) == 0)
			{
				Ids.DisplayIndex = Ids.Index;
			}
			else
			{
				Ids.DisplayIndex = static_cast<int32>(Table.Spellings.size());
				Table.Spellings.emplace_back(static_cast<int32>(Length), Plain.data());
			}
		}
		Table.IdsBySpelling.emplace(std::u16string(Plain), Ids);
		return Ids;
	}

	size_t NameTextLength(const TCHAR* Name)
	{
		size_t Length = 0;
		while (Name && Name[Length])
		{
			++Length;
		}
		return Length;
	}
}

FName::FName(const TCHAR* Name, EFindName FindType)
	: FName(static_cast<int32>(NameTextLength(Name)), Name, FindType)
{
}

FName::FName(int32 Len, const WIDECHAR* Name, EFindName FindType)
{
	size_t Length = Len > 0 ? static_cast<size_t>(Len) : 0;
	const int32 SplitNumber = SplitNameNumber(Name, Length);
	if (const std::optional<FNameIds> Ids = FindOrAddPlainName(std::u16string_view(Name, Length), FindType))
	{
		Index = Ids->Index;
		DisplayIndex = Ids->DisplayIndex;
		Number = SplitNumber;
	}
}

FName::FName(const TCHAR* Name, int32 InNumber)
{
	if (const std::optional<FNameIds> Ids = FindOrAddPlainName(std::u16string_view(Name, NameTextLength(Name)), FNAME_Add))
	{
		Index = Ids->Index;
		DisplayIndex = Ids->DisplayIndex;
		Number = InNumber;
	}
}

FName::FName(const TCHAR* Name, int32 InNumber, bool bSplitName)
	: FName(InNumber == NAME_NO_NUMBER_INTERNAL && bSplitName ? FName(Name) : FName(Name, InNumber))
{
}

FString FName::GetPlainNameString() const
{
	FNameTable& Table = FNameTable::Get();
	std::lock_guard Lock(Table.Mutex);
	return Table.Spellings[DisplayIndex];
}

FString FName::ToString() const
{
	FString Text;
	AppendString(Text);
	return Text;
}

void FName::AppendString(FString& Out) const
{
	{
		FNameTable& Table = FNameTable::Get();
		std::lock_guard Lock(Table.Mutex);
		Out += Table.Spellings[DisplayIndex];
	}
	if (Number != NAME_NO_NUMBER_INTERNAL)
	{
		Out.AppendChar('_');
		Out.AppendInt(NAME_INTERNAL_TO_EXTERNAL(Number));
	}
}

int32 FName::Compare(const FName& Other) const
{
	if (Index == Other.Index)
	{
		return Number - Other.Number;
	}
	// Compared in the table: sorting by name must not copy both spellings per comparison.
	FNameTable& Table = FNameTable::Get();
	std::lock_guard Lock(Table.Mutex);
	return Table.Spellings[DisplayIndex].Compare(Table.Spellings[Other.DisplayIndex], ESearchCase::IgnoreCase);
}

bool FName::IsValidXName(const FString& InName, const FString& InInvalidChars, FText* OutReason, const FText* InErrorCtx)
{
	const FString Context = InErrorCtx ? InErrorCtx->ToString() + TEXT(": ") : FString();
	if (InName.Len() >= NAME_SIZE)
	{
		if (OutReason)
		{
			*OutReason = FText::FromString(Context + FString::Printf(TEXT("Name may not be longer than %d characters"), NAME_SIZE - 1));
		}
		return false;
	}
	FString Found;
	for (const TCHAR Ch : InInvalidChars)
	{
		int32 Unused = INDEX_NONE;
		if (InName.FindChar(Ch, Unused))
		{
			Found.AppendChar(Ch);
		}
	}
	if (Found.IsEmpty())
	{
		return true;
	}
	if (OutReason)
	{
		*OutReason = FText::FromString(Context + TEXT("Name may not contain the following characters: ") + Found);
	}
	return false;
}

const TCHAR* ToString(ELogVerbosity::Type Verbosity)
{
	switch (Verbosity & ELogVerbosity::VerbosityMask)
	{
	case ELogVerbosity::NoLogging: return TEXT("NoLogging");
	case ELogVerbosity::Fatal: return TEXT("Fatal");
	case ELogVerbosity::Error: return TEXT("Error");
	case ELogVerbosity::Warning: return TEXT("Warning");
	case ELogVerbosity::Display: return TEXT("Display");
	case ELogVerbosity::Log: return TEXT("Log");
	case ELogVerbosity::Verbose: return TEXT("Verbose");
	case ELogVerbosity::VeryVerbose: return TEXT("VeryVerbose");
	default: return TEXT("UnknownVerbosity");
	}
}

FLogCategoryBase::FLogCategoryBase(const FLogCategoryName& InCategoryName, ELogVerbosity::Type InDefaultVerbosity, ELogVerbosity::Type InCompileTimeVerbosity)
	: Verbosity(InDefaultVerbosity)
	, CompileTimeVerbosity(InCompileTimeVerbosity)
	, CategoryName(InCategoryName)
{
}

void FLogCategoryBase::SetVerbosity(ELogVerbosity::Type NewVerbosity)
{
	Verbosity = static_cast<ELogVerbosity::Type>(NewVerbosity & ELogVerbosity::VerbosityMask);
}

ITransaction* GUndo = nullptr;

void FOutputDevice::Log(const TCHAR* Str)
{
	Serialize(Str, ELogVerbosity::Log, NAME_None);
}

void FOutputDevice::Log(const FString& Str)
{
	Log(*Str);
}

void FOutputDevice::Log(const FName& Category, ELogVerbosity::Type Verbosity, const FString& Str)
{
	Serialize(*Str, Verbosity, Category);
}

FOutputDeviceRedirector* FOutputDeviceRedirector::Get()
{
	static FOutputDeviceRedirector Instance;
	return &Instance;
}

FOutputDeviceRedirector* GetGlobalLogSingleton()
{
	return FOutputDeviceRedirector::Get();
}

void FOutputDeviceRedirector::AddOutputDevice(FOutputDevice* Device)
{
	FRedirectorState& State = RedirectorState();
	std::lock_guard Lock(State.Mutex);
	if (Device && std::find(State.Devices.begin(), State.Devices.end(), Device) == State.Devices.end())
	{
		State.Devices.push_back(Device);
	}
}

void FOutputDeviceRedirector::RemoveOutputDevice(FOutputDevice* Device)
{
	FRedirectorState& State = RedirectorState();
	std::lock_guard Lock(State.Mutex);
	State.Devices.erase(std::remove(State.Devices.begin(), State.Devices.end(), Device), State.Devices.end());
}

bool FOutputDeviceRedirector::IsRedirectingTo(FOutputDevice* Device)
{
	FRedirectorState& State = RedirectorState();
	std::lock_guard Lock(State.Mutex);
	return std::find(State.Devices.begin(), State.Devices.end(), Device) != State.Devices.end();
}

void FOutputDeviceRedirector::Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category)
{
	FRedirectorState& State = RedirectorState();
	std::lock_guard Lock(State.Mutex);
	const std::vector<FOutputDevice*> Devices = State.Devices;
	for (FOutputDevice* Device : Devices)
	{
		Device->Serialize(V, Verbosity, Category);
	}
}

void FOutputDeviceRedirector::Flush()
{
	FRedirectorState& State = RedirectorState();
	std::lock_guard Lock(State.Mutex);
	for (FOutputDevice* Device : State.Devices)
	{
		Device->Flush();
	}
	std::fflush(stderr);
}

void FOutputDeviceRedirector::TearDown()
{
	Flush();
}

int32 FMath::Rand()
{
	std::lock_guard Lock(RandomMutex);
	return static_cast<int32>(RandomEngine()() & 0x7fffffff);
}

double FMath::FRandRange(double Lo, double Hi)
{
	std::lock_guard Lock(RandomMutex);
	return std::uniform_real_distribution<double>(Lo, Hi)(RandomEngine());
}

int32 FMath::RandRange(int32 Lo, int32 Hi)
{
	std::lock_guard Lock(RandomMutex);
	return Hi <= Lo ? Lo : std::uniform_int_distribution<int32>(Lo, Hi)(RandomEngine());
}

void FMath::RandInit(int32 Seed)
{
	std::lock_guard Lock(RandomMutex);
	RandomEngine().seed(static_cast<uint32>(Seed));
}
