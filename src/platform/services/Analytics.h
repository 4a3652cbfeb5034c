#pragma once
// The analytics service: named events with text parameters. The local one keeps them in a list.
#include <string>
#include <utility>
#include <vector>

namespace services {

struct AnalyticsEvent {
    std::string name;
    std::vector<std::pair<std::string, std::string>> parameters;  // in the order given
};

class IAnalytics {
  public:
    virtual ~IAnalytics() = default;
    virtual void LogEvent(const AnalyticsEvent& event) = 0;
};

class LocalAnalytics final : public IAnalytics {
  public:
    void LogEvent(const AnalyticsEvent& event) override { events_.push_back(event); }

    const std::vector<AnalyticsEvent>& Events() const { return events_; }
    void Clear() { events_.clear(); }

  private:
    std::vector<AnalyticsEvent> events_;
};

}  // namespace services
