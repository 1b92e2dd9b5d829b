#include "machine_load.h"

#include <fstream>
#include <sstream>
#include <string>

namespace quorlc::bench {

OtherLoad::OtherLoad() : start_(read()) {}

std::optional<OtherLoad::Ticks> OtherLoad::read() {
  // The first line of /proc/stat: "cpu user nice system idle iowait irq softirq steal ...".
  std::ifstream stat("/proc/stat");
  std::string label;
  unsigned long long user = 0, nice = 0, system = 0, idle = 0, iowait = 0, irq = 0, softirq = 0, steal = 0;
  if (!(stat >> label >> user >> nice >> system >> idle >> iowait >> irq >> softirq >> steal) || label != "cpu")
    return std::nullopt;
  // In /proc/self/stat, utime and stime are the 14th and 15th fields; the
  // second, the program's name in parentheses, may hold spaces.
  std::ifstream self("/proc/self/stat");
  std::string line;
  if (!std::getline(self, line)) return std::nullopt;
  const std::size_t nameEnd = line.rfind(')');
  if (nameEnd == std::string::npos) return std::nullopt;
  std::istringstream fields(line.substr(nameEnd + 2));  // from the third field on
  std::string skipped;
  for (int field = 3; field < 14; ++field) fields >> skipped;
  unsigned long long utime = 0, stime = 0;
  if (!(fields >> utime >> stime)) return std::nullopt;

  Ticks ticks;
  ticks.busy = user + nice + system + irq + softirq + steal;
  ticks.all = ticks.busy + idle + iowait;
  ticks.own = utime + stime;
  return ticks;
}

std::optional<double> OtherLoad::busyShare() const {
  const std::optional<Ticks> end = read();
  if (!start_ || !end || end->all <= start_->all) return std::nullopt;
  const double others = static_cast<double>(end->busy - start_->busy) - static_cast<double>(end->own - start_->own);
  const double share = others / static_cast<double>(end->all - start_->all);
  return share < 0 ? 0 : share;
}

}  // namespace quorlc::bench
