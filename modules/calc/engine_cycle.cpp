/*
 * Computes an engine cycle over one crank turn from the diagram's own dimensions, without the
 * document's model. CheckEngineCycle guards the divisions, roots and array indexes of EngineCycle,
 * which makes two passes: the first finds piston motion, gas force and torque at each position,
 * the second needs the mean torque of the first to get the excess torque and the steady speed.
 * Results go back into the same DVS1 that holds the inputs. The printout recomputes each diagram
 * before printing it, so it changes the diagrams it is given, while the file functions store and
 * load them as they are.
 */
#include "modules/calc/engine_cycle.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>

#include "model/clamp_count.h"
#include "model/pi.h"

namespace {

// The unit in which InitialPressure is given, and also the pressure taken to act on the other side
// of the piston.
constexpr double kAtmosphere = 101325.0;  // Pa

// Crank-slider kinematics at crank angle a (0 at bottom dead centre) of a crank r and a
// rod l (l > r): the piston's distance x from the crank axis and the rod angle beta with
// their first and second derivatives with respect to a. The crank pin lies at
// (r sin a, r cos a) and the piston pin on the axis at (0, -x).
struct CrankSlider {
  double x, dx, ddx;
  double beta, dbeta, ddbeta;
};

CrankSlider CrankSliderAt(double r, double l, double a) {
  const double sa = std::sin(a), ca = std::cos(a);
  // The rod being longer than the crank keeps this root above zero, so the divisions by w hold at
  // every angle. With r = 0.05 and l = 0.2, x runs from 0.15 at a = 0 to 0.25 at a = pi.
  const double w = std::sqrt(l * l - r * r * sa * sa);  // axial length of the rod
  const double w3 = w * w * w;
  CrankSlider k;
  k.x = w - r * ca;
  k.dx = r * sa * (1 - r * ca / w);
  k.ddx = r * ca - r * r * (ca * ca - sa * sa) / w - r * r * r * r * sa * sa * ca * ca / w3;
  // The rod points from the crank pin towards the piston, on the negative side of the axis, hence
  // the half turn. The next line brings the angle back to at most pi: for r = 0.05, l = 0.2 and a
  // = pi / 2, 3.394 becomes -2.889. That jump does not reach dbeta and ddbeta, which have their
  // own formulas.
  k.beta = std::atan(r * sa / w) + kPi;
  if (k.beta > kPi) k.beta -= kTwoPi;
  k.dbeta = r * ca / w;
  k.ddbeta = -r * sa / w + r * r * r * sa * ca * ca / w3;
  return k;
}

// A magnitude in single precision; one beyond its range becomes infinite (a plain
// conversion of such a value is undefined).
float Single(double magnitude) {
  // Only the upper limit is tested, so the argument must not be negative; both callers pass fabs.
  // A NaN fails the comparison and stays a NaN.
  return magnitude > std::numeric_limits<float>::max() ? std::numeric_limits<float>::infinity()
                                                       : static_cast<float>(magnitude);
}

}  // namespace

// The inputs form a diagram that CheckEngineCycle accepts, so a new one can be computed at once;
// the results start at zero.
DVS1::DVS1()
    : PositionCount(12),
      Design(0),
      ForceNo(1),
      CrankVector(1),
      RodVector(2),
      PistonVector(3),
      Displacement(250),
      Power(10),
      Speed(5000),
      CrankLength(0.05),
      RodLength(0.2),
      RodMass(0.35),
      RodCentre(0.038),
      RodInertia(0.0003),
      PistonMass(0.4),
      CompressionRatio(7),
      CompressionExponent(1.41),
      ExpansionExponent(1.33),
      PressureIncrease(4),
      GasExchangePhase(140),
      IgnitionAdvance(10),
      InjectionDuration(0),
      InitialPressure(0.79),
      SteadyPower(0),
      MeanTorque(0),
      RequiredTorque(0),
      SteadySpeed(0),
      Travel{},
      DxDa{},
      D2xDa2{},
      DiDa{},
      GasForce{},
      ExcessTorque{},
      Velocity{},
      Acceleration{},
      InertiaTerm{},
      GasTorque{} {}

// The tests are written as negations so that a NaN is refused too. The ratio must exceed 1 because
// the clearance divides by ratio - 1, and speed and crank length are divisors as well. Zero
// displacement passes and gives a zero bore and no gas force.
std::string CheckEngineCycle(const DVS1& d) {
  if (d.PositionCount < 1 || d.PositionCount > kEngineCyclePositionMax)
    return ModuleText(ModuleMessage::CyclePositionCount, d.PositionCount, kEngineCyclePositionMax);
  if (!(d.CompressionRatio > 1)) return ModuleText(ModuleMessage::CycleCompressionRatio, d.CompressionRatio);
  if (!(d.CrankLength > 0)) return ModuleText(ModuleMessage::CycleCrankLength, d.CrankLength);
  if (!(d.RodLength > d.CrankLength)) return ModuleText(ModuleMessage::CycleRodLength, d.RodLength);
  if (!(d.Speed > 0)) return ModuleText(ModuleMessage::CycleSpeed, d.Speed);
  if (!(d.Displacement >= 0)) return ModuleText(ModuleMessage::CycleDisplacement, d.Displacement);
  return {};
}

// A refusal comes before the first write and leaves d untouched. A failure for want of inertia
// comes late, with the per-position kinematics, forces and torques already stored.
ModuleOutcome EngineCycle(DVS1& d) {
  const std::string refusal = CheckEngineCycle(d);
  if (!refusal.empty()) return ModuleOutcome::Refuse(refusal);

  const int nr = d.PositionCount;
  const double r = d.CrankLength, l = d.RodLength, l1 = d.RodCentre;
  const double js = d.RodInertia, mp = d.PistonMass, mr = d.RodMass;
  const double pa = d.InitialPressure * kAtmosphere;
  const double omega = d.Speed * kPi / 30;
  d.RequiredTorque = d.Power * 1000 / omega;
  // Displacement is in cubic centimetres and the stroke is 2r, so the bore squared is 2e-6 V / (pi
  // r). For 250 and r = 0.05 the bore is 0.0564 m and the area 0.0025 m2, which over a stroke of
  // 0.1 m gives back 250.
  const double bore = std::sqrt(d.Displacement * 2e-6 / (kPi * r));
  const double area = kPi * bore * bore / 4;
  const double stroke = 2 * r;
  // Clearance height: a stroke of 0.1 m and a ratio of 7 give 0.0167 m, and (0.1 + 0.0167) /
  // 0.0167 = 7.
  const double hc = stroke / (d.CompressionRatio - 1);
  const double phi1 = d.GasExchangePhase * kPi / 360;  // half the gas-exchange phase
  // Degrees to radians as x pi / 180 (pi first), the rounding the cycle's results keep; x kDegree
  // differs from it in the last bit for about a quarter of the angles.
  const double phi2 = d.IgnitionAdvance * kPi / 180;
  const double phi3 = d.InjectionDuration * kPi / 180;
  const double l0 = l - r;

  auto travel = [&](double a) { return CrankSliderAt(r, l, a).x - l0; };
  // Gas column height above the piston. The bore is constant, so ratios of heights stand for
  // ratios of volumes in the pressure formulas.
  auto height = [&](double s) { return stroke + hc - s; };
  const double s1 = travel(phi1);
  const double s2 = travel(kPi - phi2);
  const double s4 = d.InjectionDuration == 0 ? travel(kPi) : travel(kPi - phi2 + phi3);
  // Pressure at ignition, compressed from pa since the angle phi1. The default diagram gives about
  // 0.79 MPa here and 3.16 MPa for pz.
  const double pc = pa * std::pow(height(s1) / height(s2), d.CompressionExponent);
  const double pz = d.PressureIncrease * pc;

  double torqueSum = 0;
  for (int i = 0; i < nr; ++i) {
    const double a = kTwoPi * i / nr;
    const CrankSlider k = CrankSliderAt(r, l, a);
    const double sa = std::sin(a), ca = std::cos(a);
    const double sb = std::sin(k.beta), cb = std::cos(k.beta);
    const double q1 = k.dx, q2 = k.dbeta, q3 = k.ddx, q4 = k.ddbeta;
    // Velocity and acceleration (per radian) of the rod's centre of mass, which lies at
    // l1 from the crank pin towards the piston pin: (r sin a + l1 sin b, r cos a + l1 cos b).
    const double cx1 = r * ca + l1 * cb * q2, cy1 = -r * sa - l1 * sb * q2;
    const double cx2 = -r * sa - (sb * q2 * q2 - cb * q4) * l1;
    const double cy2 = -r * ca - (cb * q2 * q2 + sb * q4) * l1;
    // Derivative by crank angle of the reduced moment of inertia, js q2^2 + mp q1^2 + mr (cx1^2 +
    // cy1^2). A part of constant inertia about the crank axis would add nothing to it.
    const double dI = 2 * (js * q2 * q4 + mp * q1 * q3 + mr * (cx1 * cx2 + cy1 * cy2));
    const double s = k.x - l0;
    d.Travel[i] = s;
    d.DxDa[i] = q1;
    d.D2xDa2[i] = q3;
    d.DiDa[i] = dI;

    // The tests below overlap and the last true one sets p, so their order matters. In the default
    // diagram position 3 (90 degrees) passes just the first and gets about 1.33 pa; position 11
    // (330 degrees) passes them all and ends at pa.
    double p = pa;
    if (a > phi1) p = pa * std::pow(height(s1) / height(s), d.CompressionExponent);
    // With no ignition advance s2 is the full stroke, and the guard then takes pz directly instead
    // of dividing by zero.
    if (a >= kPi - phi2) p = stroke - s2 > 0 ? pc + (s - s2) * (pz - pc) / (stroke - s2) : pz;
    if (a >= kPi) p = pz;
    if (a >= kPi - phi2 + phi3) p = pz * std::pow(height(s4) / height(s), d.ExpansionExponent);
    if (a >= kTwoPi - phi1) p = pa;
    const double force = (p - kAtmosphere) * area;
    // q1 is positive while the piston moves away from the crank, against the gas, so a positive
    // force then gives a negative torque, and a positive one on the way back.
    const double torque = -force * q1;
    torqueSum += torque;
    d.GasForce[i] = force;
    d.GasTorque[i] = torque;
    d.Velocity[i] = q1 * omega;
    d.Acceleration[i] = q3 * omega * omega;
  }
  // The opposite of the mean gas torque, a constant load that makes the excess torques sum to zero
  // over the turn. It is negative when the gas drives the crank, so power and printout negate it
  // again.
  const double m = -torqueSum / nr;
  d.MeanTorque = m;

  float excessSum = 0, inertiaSum = 0;  // summed in single precision
  for (int i = 0; i < nr; ++i) {
    const double mn = d.GasTorque[i] + m;
    d.ExcessTorque[i] = mn;
    d.InertiaTerm[i] = 0.5 * omega * omega * d.DiDa[i] - mn;
    excessSum += Single(std::fabs(mn));
    inertiaSum += Single(std::fabs(d.DiDa[i]));
  }
  // Written so that a NaN sum fails too. Massless parts give a sum of 0, and the steady values are
  // cleared so that none from an earlier run remain.
  if (!(inertiaSum > 0)) {
    d.SteadySpeed = 0;
    d.SteadyPower = 0;
    return ModuleOutcome::Fail(ModuleText(ModuleMessage::CycleInertiaConstant));
  }
  // The speed at which 0.5 omega^2 times the summed inertia derivative equals the summed excess
  // torque. Sums of 100 and 0.002 give 316 rad/s, about 3020 rpm.
  const double omegaSteady = std::sqrt(2.0 * excessSum / inertiaSum);
  d.SteadySpeed = omegaSteady * 30 / kPi;
  d.SteadyPower = -m * omegaSteady * 0.001;
  return ModuleOutcome::Success();
}

std::string EngineCycleFileName(std::string_view baseName) { return std::string(baseName) + ".dv1"; }

std::string EngineCyclePrintoutName(std::string_view baseName) { return std::string(baseName) + ".re1"; }

RecordFileRead ReadEngineCycleFile(const SeriesStore& store, const std::string& name, int32_t& count,
                                   DVS1 (&diagrams)[kChamberCapacity], std::string& error) {
  // Read into a separate image first, so a file that is not accepted leaves the caller's count and
  // diagrams as they were.
  auto image = std::make_unique<EngineCycleFileImage>();
  const RecordFileRead r = ReadDiagramFile(store, name, *image, kChamberCapacity, error);
  if (r != RecordFileRead::Ok) return r;
  count = image->Count;
  std::memcpy(diagrams, image->Diagrams, sizeof image->Diagrams);
  return r;
}

ModuleOutcome WriteEngineCycleFile(SeriesStore& store, const std::string& name, int32_t count,
                                   const DVS1 (&diagrams)[kChamberCapacity]) {
  auto image = std::make_unique<EngineCycleFileImage>();
  image->Count = count;
  std::memcpy(image->Diagrams, diagrams, sizeof image->Diagrams);
  std::string error;
  if (!WriteModuleRecordFile(store, name, image.get(), sizeof *image, error)) return ModuleOutcome::Fail(error);
  return ModuleOutcome::Success();
}

ModuleOutcome EngineCyclePrintoutText(int32_t count, DVS1 (&diagrams)[kChamberCapacity], std::string& text) {
  const char* separator = " ---------------------------------------------------------------------\n";
  std::string t = CFormat(" Число диаграмм %-4d \n", count);
  for (int i = 0; i < ClampCount(count, kChamberCapacity); ++i) {
    DVS1& d = diagrams[i];
    const ModuleOutcome computed = EngineCycle(d);
    // Only a refusal stops the printout, and text then keeps its old content. A diagram that
    // failed for want of inertia is still printed, with zero steady speed and power.
    if (computed.kind == ModuleOutcome::Refused)
      return ModuleOutcome::Refuse(ModuleText(ModuleMessage::Diagram, i + 1, computed.message));
    t += CFormat("             %4d-я диаграмма   \n", i + 1);
    t += d.Design == 0 ? " Тип:  2-х тактный \n" : " Тип:  4-х тактный \n";
    t += "            Перемещение, скорость и ускорение поршня, \n";
    t += "  нагрузка на поршень и приведённый и уравновешивающий моменты \n";
    t += "  \n";
    t += "  i       S        V          a           F           Mn         My  \n";
    t += "  \n";
    for (int j = 0; j < d.PositionCount; ++j)
      t += CFormat(" %3d   %6.4g   %7.2g   %9.2g   %10.2g   %9.2g   %9.2g \n", j, d.Travel[j], d.Velocity[j],
                   d.Acceleration[j], d.GasForce[j], d.ExcessTorque[j], d.InertiaTerm[j]);
    t += "  \n";
    // Each format in these tables must hold one conversion that fits the table's value type, which
    // is why the integers have a table of their own.
    const std::pair<const char*, double> task[] = {
        {" Требования задания:  Рабочий объем, см(куб)       V= %-10.4g \n", d.Displacement},
        {"                      Мощность двигателя, кВт      Р= %-10.4g \n", d.Power},
        {"                      Частота вращения, об/мин     n= %-10.4g \n", d.Speed}};
    for (const auto& [format, value] : task) t += CFormat(format, value);
    t += separator;
    const std::pair<const char*, int32_t> numbers[] = {{"\n Число расчётных положений Nr= %-4d \n", d.PositionCount},
                                                       {" Номер силы                      %-4d \n", d.ForceNo},
                                                       {" Номер вектора - кривошипа       %-4d \n", d.CrankVector},
                                                       {" Номер вектора - шатуна          %-4d \n", d.RodVector},
                                                       {" Номер вектора - поршня          %-4d \n", d.PistonVector}};
    for (const auto& [format, value] : numbers) t += CFormat(format, value);
    t += separator;
    const std::pair<const char*, double> inputs[] = {
        {" Длина кривошипа, м                                r= %-10.4g \n", d.CrankLength},
        {" Длина шатуна, м                                   l= %-10.4g \n", d.RodLength},
        {" Масса шатуна, кг                                 Мш= %-10.4g \n", d.RodMass},
        {" Расстояние от оси вращения до ц.масс шатуна,м    l1= %-10.4g \n", d.RodCentre},
        {" Момент инерции шатуна отн. центра масс, кг*м*м   Js= %-10.4g \n", d.RodInertia},
        {" Масса поршня, кг                                 Мп= %-10.4g \n", d.PistonMass},
        {" Cтепень сжатия (теоретическая)                    e= %-10.4g \n", d.CompressionRatio},
        {" Коэффициент адиабаты сжатия (1.36...1.41)        к1= %-10.4g \n", d.CompressionExponent},
        {" Коэффициент адиабаты расширения (1.27...1.33)    к2= %-10.4g \n", d.ExpansionExponent},
        {" Коэффициент повышения давления (3...5)           к3= %-10.4g \n", d.PressureIncrease},
        {" Фаза газообмена (100...130), град               fi1= %-10.4g \n", d.GasExchangePhase},
        {" Фаза опережения зажигания (10...20), град       fi2= %-10.4g \n", d.IgnitionAdvance},
        {" Продолжительность впрыска (0...30), град        fi3= %-10.4g \n", d.InjectionDuration},
        {" Относит. нач. удельное давление po*=po/pа (0.7...1.5) Pа0= %-10.4g \n", d.InitialPressure}};
    for (const auto& [format, value] : inputs) t += CFormat(format, value);
    t += separator;
    t += CFormat(" Установившийся режим  - P =%10.4g кВт, n=%10.4g об/мин \n", d.SteadyPower, d.SteadySpeed);
    t += CFormat("             Расчётный Mnc =%10.4g Требуемый Mnc =%10.4g \n", -d.MeanTorque, d.RequiredTorque);
    t += separator;
  }
  text = std::move(t);
  return ModuleOutcome::Success();
}

ModuleOutcome WriteEngineCyclePrintout(const std::filesystem::path& path, int32_t count,
                                       DVS1 (&diagrams)[kChamberCapacity]) {
  std::string text;
  ModuleOutcome r = EngineCyclePrintoutText(count, diagrams, text);
  // A refused diagram returns before the file is written.
  if (!r.ok()) return r;
  std::string error;
  if (!WriteModuleTextFile(path, text, error)) return ModuleOutcome::Fail(error);
  return r;
}
