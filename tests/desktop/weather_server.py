#!/usr/bin/env python3
"""A loopback weather service for desktop runs: HTTPS on 127.0.0.1 with a throw-away
certificate, answering the weather request with a forecast of one kind of weather.

    weather_server.py DIR [--weather sunny|rain|night|unknown]

makes DIR/cert.pem (the certificate to trust), DIR/key.pem (a signing key the app may use,
mode 0600) and DIR/settings.json (the weather service settings that point at this server),
prints "port N" once it listens, and serves until it is stopped. Each request is checked for
a bearer token and logged on standard error. The forecast starts at the current hour and
day (UTC); temperatures are degrees Celsius, as the service sends them."""

import argparse
import json
import os
import ssl
import subprocess
import sys
from datetime import datetime, timedelta, timezone
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from pathlib import Path

# The condition codes of each kind of weather: current, hours (in turn), days (in turn), and
# whether it is daylight.
WEATHER = {
    "sunny": ("Clear", ["Clear", "MostlyClear", "PartlyCloudy"], ["Clear", "MostlyClear",
                                                                 "PartlyCloudy", "Clear"], True),
    "rain": ("Rain", ["Rain", "HeavyRain", "Drizzle", "Rain", "Thunderstorms", "Rain"],
             ["Rain", "Thunderstorms", "Drizzle", "Cloudy"], True),
    "night": ("Clear", ["Clear", "MostlyClear", "Cloudy", "PartlyCloudy"],
              ["MostlyClear", "Snow", "Clear", "Windy"], False),
    # A code the service may add one day: no text, no icon.
    "unknown": ("Meteorites", ["Meteorites", "Clear"], ["Meteorites", "Rain"], True),
}

TEMPERATURES = {"sunny": 24.4, "rain": 11.6, "night": -0.4, "unknown": 17.0}


def stamp(at):
    return at.strftime("%Y-%m-%dT%H:%M:%SZ")


def metadata(now, latitude, longitude):
    return {"attributionURL": "https://127.0.0.1/attribution", "expireTime": stamp(now + timedelta(hours=1)),
            "latitude": latitude, "longitude": longitude, "readTime": stamp(now), "units": "m",
            "version": 1}


def forecast(kind, now, latitude, longitude):
    current_code, hour_codes, day_codes, daylight = WEATHER[kind]
    base = TEMPERATURES[kind]
    hour_start = now.replace(minute=0, second=0, microsecond=0)
    hours = []
    for index in range(24):
        at = hour_start + timedelta(hours=index)
        hours.append({"cloudCover": 0.25, "conditionCode": hour_codes[index % len(hour_codes)],
                      "daylight": daylight, "forecastStart": stamp(at), "humidity": 0.5,
                      "precipitationChance": 0, "precipitationType": "clear", "pressure": 1012.5,
                      "pressureTrend": "steady", "temperature": base + (index % 5) - 2,
                      "temperatureApparent": base, "temperatureDewPoint": 2.0, "uvIndex": 1,
                      "visibility": 20000, "windDirection": 180, "windGust": 5.5,
                      "windSpeed": 3.2, "precipitationAmount": 0})
    day_start = now.replace(hour=0, minute=0, second=0, microsecond=0)
    days = []
    for index in range(10):
        at = day_start + timedelta(days=index)
        days.append({"conditionCode": day_codes[index % len(day_codes)],
                     "forecastEnd": stamp(at + timedelta(days=1)), "forecastStart": stamp(at),
                     "maxUvIndex": 4, "moonPhase": "waxingGibbous", "precipitationAmount": 1.5,
                     "precipitationChance": 0.4, "precipitationType": "rain",
                     "snowfallAmount": 0, "sunrise": stamp(at + timedelta(hours=6)),
                     "sunset": stamp(at + timedelta(hours=18)),
                     "temperatureMax": base + 3 + index % 3, "temperatureMin": base - 6 - index % 2})
    current = {"name": "CurrentWeather", "metadata": metadata(now, latitude, longitude),
               "asOf": stamp(now), "cloudCover": 0.3, "conditionCode": current_code,
               "daylight": daylight, "humidity": 0.6, "precipitationIntensity": 0,
               "pressure": 1013.2, "pressureTrend": "rising", "temperature": base,
               "temperatureApparent": base, "temperatureDewPoint": 4.5, "uvIndex": 2,
               "visibility": 18000.5, "windDirection": 270, "windGust": 8.0, "windSpeed": 4.0}
    return {"currentWeather": current,
            "forecastDaily": {"name": "DailyForecast",
                              "metadata": metadata(now, latitude, longitude), "days": days},
            "forecastHourly": {"name": "HourlyForecast",
                               "metadata": metadata(now, latitude, longitude), "hours": hours}}


def make_credentials(folder):
    cert, key, tls_key = folder / "cert.pem", folder / "key.pem", folder / "tls-key.pem"
    if not cert.exists():
        subprocess.run(["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                        "ec_paramgen_curve:P-256", "-nodes", "-keyout", str(tls_key), "-out",
                        str(cert), "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                        "subjectAltName=IP:127.0.0.1"], check=True, capture_output=True)
    if not key.exists():
        subprocess.run(["openssl", "genpkey", "-algorithm", "EC", "-pkeyopt",
                        "ec_paramgen_curve:P-256", "-out", str(key)], check=True,
                       capture_output=True)
    os.chmod(key, 0o600)
    os.chmod(tls_key, 0o600)
    return cert, key, tls_key


class Handler(BaseHTTPRequestHandler):
    kind = "sunny"

    def do_GET(self):
        parts = self.path.split("?")[0].strip("/").split("/")
        # api/v1/weather/LANGUAGE/LATITUDE/LONGITUDE
        if len(parts) != 6 or parts[:3] != ["api", "v1", "weather"] or not self.headers.get(
                "Authorization", "").startswith("Bearer "):
            self.send_error(404 if len(parts) != 6 else 401)
            return
        body = json.dumps(forecast(self.kind, datetime.now(timezone.utc), float(parts[4]),
                                   float(parts[5]))).encode()
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, format, *args):
        sys.stderr.write("weather-server: " + format % args + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("folder", type=Path)
    parser.add_argument("--weather", choices=sorted(WEATHER), default="sunny")
    args = parser.parse_args()
    args.folder.mkdir(parents=True, exist_ok=True)
    cert, key, tls_key = make_credentials(args.folder)
    Handler.kind = args.weather
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, tls_key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    port = server.server_address[1]
    settings = {"weatherServiceHost": f"127.0.0.1:{port}", "weatherServiceTeamID": "TIRVELLE01",
                "weatherServiceKeyID": "LOOPBACK01", "weatherServiceKeyFile": str(key.resolve())}
    (args.folder / "settings.json").write_text(json.dumps(settings))
    print(f"port {port}", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
