/*
 * Passes one result from a producer to waiting consumers through a shared, reference-counted state
 * guarded by a mutex. A TPromise creates the state, hands out one TFuture that points to the same
 * state, and later fills in the value, which wakes the waiters. The future either reads the result
 * in place with Get or moves it out with Consume, which gives up the state. Void results use the
 * same path with an empty placeholder value.
 */
#pragma once

#include "CoreTypes.h"
#include "Misc/Timespan.h"
#include "Templates/SharedPointer.h"
#include "Templates/UnrealTemplate.h"
#include <condition_variable>
#include <mutex>
#include <optional>

namespace UE::Core::Private
{
	// Stands in for void, which std::optional cannot hold; a present FVoidResult simply means the
	// operation has finished.
	struct FVoidResult
	{
	};

	// The result a promise fills in and its futures wait for.
	template <typename ResultType>
	class TFutureState
	{
	public:
		template <typename... ArgTypes>
		void EmplaceResult(ArgTypes&&... Args)
		{
			{
				std::lock_guard Lock(Mutex);
				// A result is set once. GetResult hands out references that are used without the
				// lock, so replacing the value would pull it away from readers.
				check(!Result.has_value());
				Result.emplace(Forward<ArgTypes>(Args)...);
			}
			// Notifying after the lock is released lets a woken waiter take the mutex without
			// first blocking on this thread.
			Completed.notify_all();
		}
		bool IsComplete() const
		{
			std::lock_guard Lock(Mutex);
			return Result.has_value();
		}
		void Wait() const
		{
			std::unique_lock Lock(Mutex);
			// The predicate covers a result that was set before the wait began, as well as
			// spurious wakeups.
			Completed.wait(Lock, [this] { return Result.has_value(); });
		}
		bool WaitFor(const FTimespan& Duration) const
		{
			std::unique_lock Lock(Mutex);
			// The integer division drops fractions of a microsecond, so a shorter duration becomes
			// zero and only polls the state.
			return Completed.wait_for(Lock, std::chrono::microseconds(Duration.GetTicks() / ETimespan::TicksPerMicrosecond), [this] { return Result.has_value(); });
		}
		ResultType& GetResult()
		{
			Wait();
			return *Result;
		}

	private:
		mutable std::mutex Mutex;
		mutable std::condition_variable Completed;
		std::optional<ResultType> Result;
	};

	template <typename ResultType>
	using TFutureStorage = std::conditional_t<std::is_void_v<ResultType>, FVoidResult, ResultType>;

	template <typename ResultType>
	using TFutureStatePtr = TSharedPtr<TFutureState<TFutureStorage<ResultType>>, ESPMode::ThreadSafe>;
}

template <typename ResultType> class TPromise;

// What a future and a shared future have in common: the state a promise fills in, and the waits on it.
template <typename ResultType>
class TFutureBase
{
protected:
	using StateType = UE::Core::Private::TFutureState<UE::Core::Private::TFutureStorage<ResultType>>;

public:
	// Waits for the result; the future stays valid.
	decltype(auto) Get() const
	{
		if constexpr (std::is_void_v<ResultType>)
		{
			GetState()->Wait();
		}
		else
		{
			// The reference points into the shared state, so it lasts only as long as some future
			// or promise still holds that state.
			return static_cast<const ResultType&>(GetState()->GetResult());
		}
	}
	bool IsReady() const { return State.IsValid() ? State->IsComplete() : false; }
	bool IsValid() const { return State.IsValid(); }
	void Wait() const
	{
		if (State.IsValid())
		{
			State->Wait();
		}
	}
	// True when the result arrived within the duration.
	bool WaitFor(const FTimespan& Duration) const { return State.IsValid() ? State->WaitFor(Duration) : false; }

protected:
	TFutureBase() = default;
	explicit TFutureBase(UE::Core::Private::TFutureStatePtr<ResultType>&& InState) : State(MoveTemp(InState)) {}

	const UE::Core::Private::TFutureStatePtr<ResultType>& GetState() const
	{
		check(State.IsValid());
		return State;
	}
	void Reset() { State.Reset(); }

private:
	UE::Core::Private::TFutureStatePtr<ResultType> State;
};

// The eventual result of an asynchronous operation. Get waits for it.
template <typename ResultType>
class TFuture final : public TFutureBase<ResultType>
{
	typedef TFutureBase<ResultType> BaseType;

public:
	TFuture() = default;
	TFuture(TFuture&&) = default;
	TFuture(const TFuture&) = delete;
	TFuture& operator=(TFuture&&) = default;
	TFuture& operator=(const TFuture&) = delete;
	~TFuture() = default;

	// Moves the result out and invalidates the future.
	ResultType Consume()
	{
		// Moving into Local invalidates this future at once and keeps the state alive until the
		// result has been moved into the return value.
		TFuture Local(MoveTemp(*this));
		if constexpr (std::is_void_v<ResultType>)
		{
			Local.Wait();
		}
		else
		{
			return MoveTemp(Local.GetState()->GetResult());
		}
	}

	using BaseType::Reset;

private:
	explicit TFuture(UE::Core::Private::TFutureStatePtr<ResultType> InState) : BaseType(MoveTemp(InState)) {}
	friend class TPromise<ResultType>;
};

// Fills in the result of a TFuture. Its future can be taken once.
template <typename ResultType>
class TPromise
{
	using FStorage = UE::Core::Private::TFutureStorage<ResultType>;

public:
	TPromise() : State(MakeShared<UE::Core::Private::TFutureState<FStorage>, ESPMode::ThreadSafe>()) {}
	// The retrieved flag moves along with the state, so a promise moved after GetFuture still
	// refuses to give out a second future.
	TPromise(TPromise&&) = default;
	TPromise& operator=(TPromise&&) = default;
	TPromise(const TPromise&) = delete;
	TPromise& operator=(const TPromise&) = delete;

	TFuture<ResultType> GetFuture()
	{
		check(!bFutureRetrieved);
		bFutureRetrieved = true;
		// The state pointer is copied, not moved, because the promise needs it later to set the
		// value.
		return TFuture<ResultType>(State);
	}

	template <typename... ArgTypes>
	void EmplaceValue(ArgTypes&&... Args) { State->EmplaceResult(Forward<ArgTypes>(Args)...); }
	void SetValue(const FStorage& Value) requires(!std::is_void_v<ResultType>) { EmplaceValue(Value); }
	void SetValue(FStorage&& Value) requires(!std::is_void_v<ResultType>) { EmplaceValue(MoveTemp(Value)); }
	void SetValue() requires(std::is_void_v<ResultType>) { EmplaceValue(); }

private:
	UE::Core::Private::TFutureStatePtr<ResultType> State;
	bool bFutureRetrieved = false;
};
